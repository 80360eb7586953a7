#pragma once
// A file's bytes where they were read, in a block with free room before them. The document
// takes the block as its own buffer and the room as its gap: a load then holds the text once.
#include "MemoryBlock.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

namespace skrivia::text {

struct LoadedBytes {
    MemoryBlock block;
    std::size_t front = 0; // free bytes before the text
    std::size_t size = 0;  // the text's bytes
    bool exceedsLimit = false; // the file holds more than the limit; size is at most the limit

    std::string_view text() const { return {block.data() + front, size}; }
};

// What a reader fills: room for the next read after the bytes in, grown by copying into a
// larger block when it is full.
class ReadTarget {
public:
    ReadTarget(std::size_t front, std::size_t expected) : loaded_{MemoryBlock(front + expected), front, 0, false} {}

    // Makes room for at least one more byte, doubling; never beyond cap bytes of text.
    void growTo(std::size_t cap, std::size_t minimumStep)
    {
        if (free() > 0)
            return;
        const std::size_t grown = std::min(cap, std::max(loaded_.size * 2, minimumStep));
        MemoryBlock block(loaded_.front + grown);
        std::memcpy(block.data() + loaded_.front, loaded_.text().data(), loaded_.size);
        loaded_.block = std::move(block);
    }

    char* end() { return loaded_.block.data() + loaded_.front + loaded_.size; }
    std::size_t free() const { return loaded_.block.size() - loaded_.front - loaded_.size; }
    void filled(std::size_t bytes) { loaded_.size += bytes; }
    std::size_t size() const { return loaded_.size; }

    LoadedBytes take() { return std::move(loaded_); }

private:
    LoadedBytes loaded_;
};

} // namespace skrivia::text
