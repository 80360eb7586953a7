#pragma once
// The Find dialog's search over the document in place: text::findFirst's rules, run on each
// piece of the text as it lies and on the few bytes around each seam between them, with no
// copy of the text.
#include "Positions.h"
#include "TextView.h"

#include "text/Search.h"

#include <optional>
#include <string_view>

namespace skrivia::edit {

// The offset of the first occurrence of needle that starts at or after from, or nothing.
std::optional<ByteOffset> findFirst(TextView text, std::string_view needle, text::CaseMode mode,
                                    ByteOffset from = ByteOffset());

} // namespace skrivia::edit
