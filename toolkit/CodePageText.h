#pragma once
// The one way between UTF-8 (Utf8Text), in which descriptions, messages and dialog entries are
// written, and the code page's bytes the components hold.
#include "Utf8Text.h"

#include <optional>
#include <string>
#include <string_view>

// Each character the code page cannot hold as "?", as an 8-bit control shows it.
std::string codePageFromUtf8(const Utf8Text& text);

// Nothing when the code page cannot hold one of its characters: such a text cannot occur in
// the document, so a search for it must find nothing rather than a "?".
std::optional<std::string> exactCodePageFromUtf8(const Utf8Text& text);

Utf8Text utf8FromCodePage(std::string_view bytes);
