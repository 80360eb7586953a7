#pragma once
// A window description built into the program: the build turns each Unit.form beside its unit
// into a header that defines one of these.
#include <string_view>

struct EmbeddedForm {
    std::string_view name; // the description's file name, for messages
    std::string_view text; // UTF-8
};
