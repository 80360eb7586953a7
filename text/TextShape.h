#pragma once
// What a text costs to hold depends on more than its size: each line break is a line start in
// the document's index, and each lone CR or LF grows the text by a byte when it becomes CR LF.
// Its shape is those three counts, taken as the bytes are read, or estimated from samples of a
// file before a byte of it is read.
#include <cstddef>
#include <functional>
#include <string_view>

namespace skrivia::text {

struct TextShape {
    std::size_t bytes = 0;
    std::size_t crLfBreaks = 0; // CR LF pairs
    std::size_t loneBreaks = 0; // a CR without an LF after it or an LF without a CR before it
};

// Counts a text's breaks piece by piece, as it arrives: a CR LF split between two pieces is
// still one break, and a CR that ends the last piece stands alone.
class BreakCounter {
public:
    void add(std::string_view piece);
    TextShape shape() const;

private:
    std::size_t bytes_ = 0;
    std::size_t crs_ = 0;
    std::size_t lfs_ = 0;
    std::size_t pairs_ = 0;
    bool crCarried_ = false; // the last byte so far is a CR
};

// Reads up to count bytes at offset into the buffer; gives how many it read (0 on an error).
using ReadAt = std::function<std::size_t(std::size_t offset, char* into, std::size_t count)>;

// The shape of a file of this size from a few small samples spread over it, each scaled to
// its share of the file. A file small enough to read at once is not sampled: its breaks
// count as none.
TextShape estimatedShape(std::size_t size, const ReadAt& readAt);

} // namespace skrivia::text
