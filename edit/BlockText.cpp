/*
 * Keeps the text as pieces_, ordered by start, over memory blocks, with held_ counting each
 * block's live bytes and fill_ marking how far the last added block is filled. reserve must run
 * before insert or erase: it makes sure the fill block has room for the new bytes and for any
 * joins, which lets the edits be noexcept. Both edits update size_, move the starts of later
 * pieces with shiftFrom, and then call joinShortAround near the edit. Every trim or drop goes
 * through dropBytes, which frees a block once nothing holds it. check recomputes all of this state
 * and compares it.
 */
#include "BlockText.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace skrivia::edit {
namespace {

// The joins after one edit: at most four, each of two pieces shorter than joinBelow (an insert
// that splits a piece leaves five pieces that may meet, an erase four).
constexpr std::size_t joinsPerEdit = 4;

} // namespace

// The vectors are cleared explicitly, because a moved-from vector is only guaranteed to be valid,
// not to be empty.
BlockText::BlockText(BlockText&& other) noexcept
    : sizes_(other.sizes_), blocks_(std::move(other.blocks_)), held_(std::move(other.held_)),
      pieces_(std::move(other.pieces_)), fillBlock_(std::exchange(other.fillBlock_, 0)),
      fillStart_(std::exchange(other.fillStart_, nullptr)),
      fill_(std::exchange(other.fill_, nullptr)), fillEnd_(std::exchange(other.fillEnd_, nullptr)),
      size_(std::exchange(other.size_, 0))
{
    other.blocks_.clear();
    other.held_.clear();
    other.pieces_.clear();
}

// Moves into a temporary and swaps, so the old contents leave with it at return; a text assigned
// from itself keeps its bytes.
BlockText& BlockText::operator=(BlockText&& other) noexcept
{
    BlockText taken(std::move(other));
    std::swap(sizes_, taken.sizes_);
    std::swap(blocks_, taken.blocks_);
    std::swap(held_, taken.held_);
    std::swap(pieces_, taken.pieces_);
    std::swap(fillBlock_, taken.fillBlock_);
    std::swap(fillStart_, taken.fillStart_);
    std::swap(fill_, taken.fill_);
    std::swap(fillEnd_, taken.fillEnd_);
    std::swap(size_, taken.size_);
    return *this;
}

char BlockText::operator[](std::size_t offset) const
{
    assert(offset < size_);
    const TextPiece& piece = pieces_[pieceHolding(offset)];
    return piece.data[offset - piece.start];
}

// The binary search works because starts increase. For starts 0, 10 and 25 and offset 12,
// upper_bound stops at index 2 and the result is 1. An offset at or past the end gives
// pieces_.size().
std::size_t BlockText::pieceHolding(std::size_t offset) const
{
    if (offset >= size_)
        return pieces_.size();
    const auto after =
        std::upper_bound(pieces_.begin(), pieces_.end(), offset,
                         [](std::size_t at, const TextPiece& piece) { return at < piece.start; });
    return std::size_t(after - pieces_.begin()) - 1;
}

// True when the piece's last byte sits just before fill_, so the next append continues the piece.
bool BlockText::endsAtFill(const TextPiece& piece) const
{
    return fill_ != nullptr && piece.block == fillBlock_ && piece.data + piece.size == fill_;
}

// Each edit can trigger up to four joins, and each copies two pieces shorter than joinBelow. For
// 100 bytes, 1 edit and joinBelow 512, the room is 100 + 4·2·512 = 4196.
std::size_t BlockText::roomFor(std::size_t bytes, std::size_t edits) const
{
    return bytes + edits * joinsPerEdit * 2 * sizes_.joinBelow;
}

std::size_t BlockText::blockFor(std::size_t bytes, std::size_t edits) const
{
    const std::size_t room = roomFor(bytes, edits);
    // A new block is never smaller than sizes_.added, though a large insert can make it bigger.
    return room <= std::size_t(fillEnd_ - fill_) ? 0 : std::max(sizes_.added, room);
}

void BlockText::reserve(std::size_t bytes, std::size_t edits)
{
    // An insert adds two pieces at the most, an erase one.
    pieces_.reserve(pieces_.size() + 2 * edits);
    const std::size_t size = blockFor(bytes, edits);
    if (size == 0)
        return;
    // The place of a block given back, or a new one.
    const auto empty =
        std::find_if(blocks_.begin(), blocks_.end(),
                     [](const text::MemoryBlock& block) { return block.data() == nullptr; });
    const auto place = std::uint32_t(empty - blocks_.begin());
    if (place == blocks_.size()) {
        // Growing both vectors before the block is allocated means the push_backs below cannot
        // throw after state has changed.
        blocks_.reserve(blocks_.size() + 1);
        held_.reserve(held_.size() + 1);
    }
    text::MemoryBlock block(size);
    // Nothing below raises.
    fillStart_ = fill_ = block.data();
    fillEnd_ = block.data() + block.size();
    if (place == blocks_.size()) {
        blocks_.push_back(std::move(block));
        held_.push_back(0);
    } else {
        blocks_[place] = std::move(block);
    }
    const std::uint32_t was = std::exchange(fillBlock_, place);
    // The check on was skips the first reserve of an empty text, where fillBlock_ 0 names no block
    // yet.
    if (was < blocks_.size() && was != place)
        dropBytes(was, 0); // the block filled until now goes back if nothing is left in it
}

std::size_t BlockText::blockCount() const
{
    return std::size_t(
        std::count_if(blocks_.begin(), blocks_.end(),
                      [](const text::MemoryBlock& block) { return block.data() != nullptr; }));
}

void BlockText::dropBytes(std::uint32_t block, std::size_t bytes) noexcept
{
    // The fill block is kept even when it holds nothing, because its free room is still where
    // inserts go.
    assert(bytes <= held_[block]);
    held_[block] -= bytes;
    if (held_[block] == 0 && block != fillBlock_)
        blocks_[block] = text::MemoryBlock();
}

// The piece loses bytes at one of its ends, the caller moving its data or start.
void BlockText::trimmed(TextPiece& piece, std::size_t bytes) noexcept
{
    piece.size -= bytes;
    dropBytes(piece.block, bytes);
}

const char* BlockText::append(std::string_view bytes) noexcept
{
    // reserve must have made this room; nothing here checks it in release builds.
    assert(bytes.size() <= std::size_t(fillEnd_ - fill_));
    char* const at = fill_;
    std::memcpy(at, bytes.data(), bytes.size());
    fill_ += bytes.size();
    return at;
}

void BlockText::shiftFrom(std::size_t index, std::size_t delta) noexcept
{
    // delta is unsigned: erase passes ~count + 1, which wraps around so that the addition
    // subtracts count.
    for (std::size_t i = index; i < pieces_.size(); ++i)
        pieces_[i].start += delta;
}

void BlockText::insert(std::size_t at, std::string_view bytes) noexcept
{
    assert(at <= size_);
    if (bytes.empty())
        return;
    std::size_t index = pieceHolding(at);
    // At a seam the insert goes between two pieces, or at the end, and no piece needs to be split.
    const bool atSeam = index == pieces_.size() || pieces_[index].start == at;
    size_ += bytes.size();
    // Typing on where the last insert ended: its piece grows.
    held_[fillBlock_] += bytes.size();
    if (atSeam && index > 0 && endsAtFill(pieces_[index - 1])) {
        append(bytes);
        pieces_[index - 1].size += bytes.size();
        shiftFrom(index, bytes.size());
        return;
    }
    // Bytes that do not extend a piece become a new piece in the fill block.
    const TextPiece added{append(bytes), bytes.size(), at, fillBlock_};
    if (atSeam) {
        pieces_.insert(pieces_.begin() + std::ptrdiff_t(index), added);
    } else {
        // Splitting a piece at start 10, size 20, at offset 15 leaves a head of 5 bytes and a tail
        // of 15 bytes starting at 15. shiftFrom then moves the tail past the inserted bytes, and
        // ++index makes index point at the added piece.
        TextPiece& piece = pieces_[index];
        const std::size_t head = at - piece.start;
        const TextPiece tail{piece.data + head, piece.size - head, at, piece.block};
        piece.size = head;
        pieces_.insert(pieces_.begin() + std::ptrdiff_t(index) + 1, {added, tail});
        ++index;
    }
    shiftFrom(index + 1, bytes.size());
    joinShortAround(index);
}

void BlockText::erase(std::size_t from, std::size_t to) noexcept
{
    assert(from <= to && to <= size_);
    if (from == to)
        return;
    const std::size_t count = to - from;
    const std::size_t first = pieceHolding(from);
    // last is the piece holding the last erased byte, to - 1, not the one holding to.
    const std::size_t last = pieceHolding(to - 1);
    size_ -= count;
    TextPiece& head = pieces_[first];
    // This branch is for an erase strictly inside one piece. Both parts stay, so the block's count
    // drops but the block is never freed here.
    if (first == last && head.start < from && to < head.end()) {
        // Within one piece: it becomes the part before and the part after.
        const TextPiece tail{head.data + (to - head.start), head.end() - to, to, head.block};
        dropBytes(head.block, count);
        head.size = from - head.start;
        pieces_.insert(pieces_.begin() + std::ptrdiff_t(first) + 1, tail);
        // The tail starts at to, and this shift moves it back to from.
        shiftFrom(first + 1, ~count + 1);
        joinShortAround(first + 1);
        return;
    }
    // The first piece keeps what lies before from, the last what lies from to on, and those
    // between go; the end of what was added last gives its room back.
    std::size_t dropFrom = first;
    std::size_t dropTo = last + 1;
    if (head.start < from) {
        // When head ended at fill_, the room after its new end becomes free again: erasing the
        // last 3 of 10 bytes just typed moves fill_ back by 3.
        if (endsAtFill(head))
            fill_ = const_cast<char*>(head.data) + (from - head.start);
        trimmed(head, head.end() - from);
        ++dropFrom;
    }
    TextPiece& tail = pieces_[last];
    // The last piece keeps the bytes from to onward; its data moves forward by cut and it now
    // starts at to.
    if (to < tail.end()) {
        const std::size_t cut = to - tail.start;
        tail.data += cut;
        tail.start = to;
        trimmed(tail, cut);
        --dropTo;
    }
    for (std::size_t i = dropFrom; i < dropTo; ++i) {
        // A dropped piece that ended at fill_ gives its whole room back from its first byte.
        if (endsAtFill(pieces_[i]))
            fill_ = const_cast<char*>(pieces_[i].data);
        dropBytes(pieces_[i].block, pieces_[i].size);
    }
    pieces_.erase(pieces_.begin() + std::ptrdiff_t(dropFrom),
                  pieces_.begin() + std::ptrdiff_t(dropTo));
    shiftFrom(dropFrom, ~count + 1);
    joinShortAround(dropFrom);
}

// Joins the short neighbours among the pieces within two of index, copying them to the added
// block: only an edit there can have made them short.
void BlockText::joinShortAround(std::size_t index) noexcept
{
    // The window runs from index - 2 to index + 2, clamped to the run.
    std::size_t at = index > 2 ? index - 2 : 0;
    std::size_t end = std::min(pieces_.size(), index + 3);
    while (at + 1 < end) {
        TextPiece& piece = pieces_[at];
        const TextPiece next = pieces_[at + 1];
        const std::size_t room = std::size_t(fillEnd_ - fill_);
        // Pieces are joined only when both are short and the fill block has room, which roomFor in
        // reserve sets aside.
        if (!isShort(piece) || !isShort(next) || room < piece.size + next.size) {
            ++at;
            continue;
        }
        // A piece already ending at fill_ does not need to be copied; next is appended right after
        // it.
        if (!endsAtFill(piece)) {
            piece.data = append(piece.bytes());
            held_[fillBlock_] += piece.size;
            // The piece moves into the fill block, so its old block loses these bytes and may be
            // freed.
            dropBytes(std::exchange(piece.block, fillBlock_), piece.size);
        }
        append(next.bytes());
        held_[fillBlock_] += next.size;
        dropBytes(next.block, next.size);
        piece.size += next.size;
        pieces_.erase(pieces_.begin() + std::ptrdiff_t(at) + 1);
        --end;
        if (at > 0)
            --at; // the joined piece may still be short beside the one before
    }
}

// The new state is built in locals first, so a bad_alloc leaves the text unchanged; a count of 0
// keeps no piece.
void BlockText::adopt(text::MemoryBlock block, std::size_t front, std::size_t count)
{
    assert(front + count <= block.size());
    std::vector<TextPiece> pieces;
    if (count > 0)
        pieces.push_back({block.data() + front, count, 0, 0});
    std::vector<text::MemoryBlock> blocks;
    blocks.reserve(1);
    std::vector<std::size_t> held{count};
    char* const end = block.data() + front + count;
    const char* const blockEnd = block.data() + block.size();
    blocks.push_back(std::move(block));
    // Nothing below raises.
    blocks_ = std::move(blocks);
    held_ = std::move(held);
    pieces_ = std::move(pieces);
    fillBlock_ = 0;
    fillStart_ = fill_ = end;
    fillEnd_ = blockEnd;
    size_ = count;
}

void BlockText::check() const
{
    if (held_.size() != blocks_.size() || (!blocks_.empty() && fillBlock_ >= blocks_.size()))
        throw std::logic_error("the blocks and their counts disagree");
    std::vector<std::size_t> held(blocks_.size(), 0);
    std::size_t at = 0;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const TextPiece& piece = pieces_[i];
        if (piece.size == 0)
            throw std::logic_error("an empty piece is kept");
        if (piece.start != at)
            throw std::logic_error("a piece starts elsewhere than where the one before ends");
        at += piece.size;
        const text::MemoryBlock* block =
            piece.block < blocks_.size() ? &blocks_[piece.block] : nullptr;
        if (!block || piece.data < block->data() ||
            piece.data + piece.size > block->data() + block->size())
            throw std::logic_error("a piece lies outside its block");
        held[piece.block] += piece.size;
        // A piece overlapping [fill_, fillEnd_) would be overwritten by the next append.
        if (piece.data < fillEnd_ && piece.data + piece.size > fill_)
            throw std::logic_error("a piece lies in the added block's free room");
        if (i > 0 && isShort(piece) && isShort(pieces_[i - 1]))
            throw std::logic_error("two short pieces are neighbours");
    }
    if (at != size_)
        throw std::logic_error("the pieces do not add up to the text");
    if (held != held_)
        throw std::logic_error("a block counts other bytes than its pieces hold");
    for (std::size_t block = 0; block < blocks_.size(); ++block) {
        if (held[block] == 0 && block != fillBlock_ && blocks_[block].data() != nullptr)
            throw std::logic_error("a block that holds nothing is kept");
    }
    // After sorting the pieces by address, neighbours that overlap show bytes shared between two
    // pieces.
    std::vector<TextPiece> byPlace(pieces_);
    std::sort(byPlace.begin(), byPlace.end(),
              [](const TextPiece& a, const TextPiece& b) { return a.data < b.data; });
    for (std::size_t i = 1; i < byPlace.size(); ++i) {
        if (byPlace[i - 1].data + byPlace[i - 1].size > byPlace[i].data)
            throw std::logic_error("two pieces share bytes");
    }
}

} // namespace skrivia::edit
