#pragma once
// The document's bytes in blocks, as a piece table: the block a text was loaded or assigned
// into, never moved nor copied, and blocks of added bytes that inserts fill one after another;
// the text is the run of pieces over them, in order. An insert anywhere writes only its own
// bytes and splits at most one piece; an erase only trims and drops pieces; neither copies a
// byte of the text around it, however far it lies from the last edit. Typing on where the last
// insert ended, and Backspace over what was just typed, only grow or shrink the last piece.
//
// Every byte lies in one piece at the most, so a piece that ends where the last added block is
// filled to may grow there, and an erase of its end gives that room back. Two neighbouring
// pieces that are both short are joined into one, copied to the added block, so that the run
// never holds more pieces than a piece for every joinBelow bytes, and one more. Each block
// counts the bytes its pieces still hold, and one that holds none goes back to the system
// (all but the one being filled): bytes erased, undone and redone do not pile up.
#include "TextView.h"
#include "text/MemoryBlock.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace skrivia::edit {

// The sizes that decide when a block is made and when pieces are joined; tiny in tests, so
// that every path runs on small inputs.
struct BlockSizes {
    std::size_t added = std::size_t(64) << 10; // the room of an added block that inserts fill
    std::size_t joinBelow = 512;               // two neighbours both shorter than this are joined
};

class BlockText {
public:
    explicit BlockText(BlockSizes sizes = {}) : sizes_(sizes) {}
    // A text moved from is left empty: its blocks and pieces go with the other.
    BlockText(BlockText&& other) noexcept;
    BlockText& operator=(BlockText&& other) noexcept;

    std::size_t size() const { return size_; }
    TextView view() const { return TextView(pieces_, ByteOffset(), size_); }
    const BlockSizes& sizes() const { return sizes_; }

    // Strict: offset must be below size().
    char operator[](std::size_t offset) const;

    // Makes the room that edits inserts and erases bringing bytes new bytes take, so that they
    // raise nothing. Raises std::bad_alloc, with nothing changed, when it cannot be had.
    void reserve(std::size_t bytes, std::size_t edits);
    // The bytes of the block reserve(bytes, edits) would make; 0 when the room is there.
    std::size_t blockFor(std::size_t bytes, std::size_t edits) const;

    // Strict: the offsets must lie within the text. Raise nothing once reserve made the room.
    void insert(std::size_t at, std::string_view bytes) noexcept;
    void erase(std::size_t from, std::size_t to) noexcept;

    // Replaces everything with count bytes of the block after its first front: nothing is
    // copied. The block's room after them is the first that inserts fill.
    void adopt(text::MemoryBlock block, std::size_t front, std::size_t count);

    std::size_t pieceCount() const { return pieces_.size(); }
    // The blocks that hold memory.
    std::size_t blockCount() const;

    // Raises std::logic_error when the pieces do not cover the text in order, one lies
    // outside its block, or two short ones are neighbours.
    void check() const;

private:
    std::size_t pieceHolding(std::size_t offset) const;
    bool endsAtFill(const TextPiece& piece) const;
    bool isShort(const TextPiece& piece) const { return piece.size < sizes_.joinBelow; }
    std::size_t roomFor(std::size_t bytes, std::size_t edits) const;
    const char* append(std::string_view bytes) noexcept;
    void dropBytes(std::uint32_t block, std::size_t bytes) noexcept;
    void trimmed(TextPiece& piece, std::size_t bytes) noexcept;
    void shiftFrom(std::size_t index, std::size_t delta) noexcept;
    void joinShortAround(std::size_t index) noexcept;

    BlockSizes sizes_;
    std::vector<text::MemoryBlock> blocks_; // a block given back is left empty, its place reused
    std::vector<std::size_t> held_;         // the bytes each block's pieces hold
    std::vector<TextPiece> pieces_;
    std::uint32_t fillBlock_ = 0;
    // The last added block: where it begins, how far it is filled, where it ends.
    const char* fillStart_ = nullptr;
    char* fill_ = nullptr;
    const char* fillEnd_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace skrivia::edit
