#pragma once
// The line starts of a whole text, found in one scan that also tells whether every line break
// in it is CR LF: a load asks that to know whether the text needs converting, and the document
// takes the starts as its line index, so the text is scanned once.
#include "Positions.h"
#include "SplitVector.h"

#include <string_view>

namespace skrivia::edit {

struct LineStarts {
    SplitVector<ByteOffset> starts; // 0, then the offset after every CR LF
    bool onlyCrLf = true;           // no CR without an LF after it and no LF without a CR before
};

LineStarts scanLineStarts(std::string_view text);

} // namespace skrivia::edit
