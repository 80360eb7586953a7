#pragma once
// Raw memory for the large byte arrays: the document's buffer and a file being read into it.
// It is not initialised, so that a fresh block costs nothing until it is written. A large block
// asks the system for huge pages where it has them: on some machines the fault of each 4 KB
// page of a fresh block costs more than the copy that fills it.
#include <cstddef>

namespace skrivia::text {

class MemoryBlock {
public:
    MemoryBlock() = default;
    // Raises std::bad_alloc when the memory cannot be had.
    explicit MemoryBlock(std::size_t bytes);
    MemoryBlock(MemoryBlock&& other) noexcept;
    MemoryBlock& operator=(MemoryBlock&& other) noexcept;
    MemoryBlock(const MemoryBlock&) = delete;
    MemoryBlock& operator=(const MemoryBlock&) = delete;
    ~MemoryBlock();

    char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace skrivia::text
