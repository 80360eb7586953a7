#pragma once
// The line starts of a whole text, found in one scan that also counts its lone CRs and LFs: a
// load asks that to know whether, and by how much, the text grows when it is converted, and the
// document takes the starts as its line index, so the text is scanned once.
#include "LineIndex.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace skrivia::edit {

struct LineStarts {
    LineIndex index;            // of 0 and the offset after every CR LF
    std::size_t loneBreaks = 0; // CRs without an LF after them and LFs without a CR before
};

// between, where given, runs on the caller's thread every few megabytes of the scan, so that a
// long scan can show it works; what it raises ends the scan.
LineStarts scanLineStarts(std::string_view text, const std::function<void()>& between = {});

// What a scan builds from, for one that goes along a text as it comes in. Room to give an index
// of a text of this many bytes, whose first bytes are the sample.
std::size_t expectedLineStarts(std::string_view sample, std::size_t bytes);
// Adds the line starts after each CR LF in [from, to) of text and gives how many breaks stand
// alone there. The bytes just outside tell a CR LF across either edge: a text that goes on past
// to holds at least its next byte.
std::size_t addLineStarts(std::string_view text, std::size_t from, std::size_t to,
                          LineIndex::Builder& starts);

} // namespace skrivia::edit
