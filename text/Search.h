#pragma once
// The first-occurrence search of the Find dialog, on the document's bytes.
#include <cstddef>
#include <string_view>

namespace skrivia::text {

enum class CaseMode { Fold, Match };

// The 1-based position of the first occurrence of needle in haystack, scanning from the start,
// or 0 when there is none; an empty needle or haystack gives 0. With CaseMode::Fold only the
// ASCII letters a-z and A-Z compare equal to each other; every other byte, å ä ö included,
// must match exactly.
std::size_t findFirst(std::string_view haystack, std::string_view needle, CaseMode mode);

} // namespace skrivia::text
