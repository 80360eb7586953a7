#pragma once
// The Find dialog's search in the edit area: the text as the dialog holds it (UTF-8, any line
// breaks) sought as the edit area holds its own (the code page, CR LF), in place.
#include "TMemo.h"
#include "Utf8Text.h"

#include <cstdint>
#include <optional>

struct MemoMatch {
    std::int64_t start = 0;  // a byte offset, as SelStart counts
    std::int64_t length = 0; // bytes, as SelLength counts
};

// The first place at or after from where findText occurs; with matchCase false, letters match
// in either case. Nothing when it does not occur, or when it holds a character the code page
// cannot, which no text in the edit area can hold either.
std::optional<MemoMatch> findInMemo(const TMemo& memo, const Utf8Text& findText, bool matchCase,
                                    std::int64_t from = 0);
