#pragma once
// What a load into the document holds at its peak beyond what the program held before it, from
// the shape of the text: a model of what the document does with the bytes, phase by phase,
// taking the largest phase. Its numbers were checked against the peaks measured for files of
// long lines, of short ones, and of nothing but breaks.
#include "text/TextShape.h"

#include <cstddef>

namespace skrivia::edit {

// The file read into the block that becomes the document's, then its line starts (every break already CR LF),
// or its conversion in the same block, grown, and the line starts of that. The old text moves
// into the undo step as it lies, and so costs nothing here.
std::size_t loadPeak(const text::TextShape& shape);

} // namespace skrivia::edit
