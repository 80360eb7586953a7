#pragma once
// The search of one contiguous piece of the document, with text::findFirst's rules: a needle
// of ASCII letters folded to either case with CaseMode::Fold, every other byte exact. It
// tests sixty-four start positions per round against the needle's first and last byte, so
// that the loop costs little more than reading the bytes.
#include "text/Search.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace skrivia::edit {

// The 0-based offset in piece of needle's first occurrence, or nothing; an empty needle finds
// nothing.
std::optional<std::size_t> findInPiece(std::string_view piece, std::string_view needle,
                                       text::CaseMode mode);

} // namespace skrivia::edit
