#pragma once
// What a load holds at its peak beyond what the program held before it, from the shape of the
// text and the length of the document it replaces. Each is a model of what the edit area does
// with the bytes, phase by phase, taking the largest phase; the numbers were checked against
// the peaks measured for files of long lines, of short ones, and of nothing but breaks.
#include "TextShape.h"

#include <cstddef>

namespace skrivia::text {

// The document's gap in front of a text of this many bytes.
using GapFor = std::size_t (*)(std::size_t bytes);
// The bytes of the line index of a text of this many bytes and line starts, at the most.
using IndexFor = std::size_t (*)(std::size_t bytes, std::size_t lineStarts);

// The length of the text once every break is CR LF.
std::size_t convertedLength(const TextShape& shape);

// Our own edit control (edit/): the file read behind its gap, then its line starts (every break
// already CR LF), or its conversion in the same block, grown, and the line starts of that; and
// beside them, the old text kept for undo.
std::size_t editorLoadPeak(const TextShape& shape, std::size_t documentLength, GapFor gapFor,
                           IndexFor indexFor);

// What a load may take of the memory available: all of it but room for the rest of the
// program to go on.
std::size_t loadRoom(std::size_t available);

} // namespace skrivia::text
