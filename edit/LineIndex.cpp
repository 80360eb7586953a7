#include "LineIndex.h"

#include "TextBreaks.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <limits>
#include <stdexcept>
#include <utility>

namespace skrivia::edit {
namespace {

// The next count line starts after from, each given to found; gives the last one found, or
// from when none is wanted. Reads only as far as the last.
template <typename Found>
ByteOffset findStarts(const TextView& text, ByteOffset from, std::size_t count, Found found)
{
    if (count == 0)
        return from;
    forEachBreakBlock(text, from, text.end(), [&](ByteOffset base, const text::BreakMasks& masks) {
        for (std::uint64_t ends = masks.crLf; ends != 0 && count > 0; ends &= ends - 1, --count) {
            from = base + std::size_t(std::countr_zero(ends)) + 1;
            found(from);
        }
        return count > 0;
    });
    assert(count == 0);
    return from;
}

ByteOffset nthStartAfter(const TextView& text, ByteOffset from, std::size_t count)
{
    return findStarts(text, from, count, [](ByteOffset) {});
}

// A line joins the block being filled, of lines lines from blockStart, while it has room for it.
bool blockTakes(ByteOffset blockStart, std::size_t lines, ByteOffset lineStart)
{
    return lines > 0 && lines < LineIndex::blockLines &&
           lineStart - blockStart <= LineIndex::blockSpan;
}

// The block being filled, line after line.
struct OpenBlock {
    LineIndex::Block begin;
    std::size_t lines = 0;

    bool takes(ByteOffset lineStart) const { return blockTakes(begin.start, lines, lineStart); }
};

} // namespace

LineIndex::Builder::Builder(std::size_t bytes, std::size_t expectedStarts)
    : room_(blocks_.roomAtEnd(
          std::min(expectedStarts, expectedStarts / blockLines + bytes / blockSpan) + 16))
{
}

void LineIndex::Builder::add(ByteOffset start)
{
    ++lines_;
    if (blockTakes(blockStart_, blockLines_, start)) {
        ++blockLines_;
        return;
    }
    if (filled_ == room_.size()) {
        blocks_.appended(filled_);
        room_ = blocks_.roomAtEnd(blocks_.size() / 2 + 16);
        filled_ = 0;
    }
    room_[filled_++] = Block{start, LineNumber(lines_ - 1)};
    blockStart_ = start;
    blockLines_ = 1;
}

SplitVector<LineIndex::Block> LineIndex::Builder::takeBlocks()
{
    blocks_.appended(filled_);
    filled_ = 0;
    room_ = {};
    return std::move(blocks_);
}

LineIndex::LineIndex()
{
    blocks_.insert(0, Block{});
}

LineIndex::LineIndex(Builder first) : blocks_(first.takeBlocks()), lineCount_(first.lineCount())
{
    assert(lineCount_ > 0 && blocks_[0].start == ByteOffset());
}

LineIndex::LineIndex(Builder first, Builder second) : LineIndex(std::move(first))
{
    const std::size_t from = blocks_.size();
    const SplitVector<Block> rest = second.takeBlocks();
    // Room for the second's blocks and some for the edits to come: without it the first edit
    // after a load copies the whole index into fresh memory.
    blocks_.reserve(rest.size() + (from + rest.size()) / 64 + 64);
    blocks_.insert(from, rest.before());
    blocks_.insert(blocks_.size(), rest.after());
    blocks_.addToRange(from, blocks_.size(), Shift{0, lineCount_});
    lineCount_ += second.lineCount();
}

LineIndex::Block LineIndex::blockAt(std::size_t index) const
{
    Block block = blocks_[index];
    if (index > stepBlock_)
        block += step_;
    return block;
}

std::size_t LineIndex::linesIn(std::size_t index) const
{
    const LineNumber end =
        index + 1 < blockCount() ? blockAt(index + 1).firstLine : LineNumber(lineCount_);
    return end - blockAt(index).firstLine;
}

// The last block that begins at or before a place: the first that begins after it, less one.
// Block 0 begins at line 0 and offset 0, at or before any.
template <typename BeginsAtOrBefore>
std::size_t LineIndex::lastBlockWhere(BeginsAtOrBefore beginsAtOrBefore) const
{
    std::size_t low = 1;
    std::size_t high = blockCount();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (beginsAtOrBefore(blockAt(middle)))
            low = middle + 1;
        else
            high = middle;
    }
    return low - 1;
}

std::size_t LineIndex::blockOfLine(LineNumber line) const
{
    return lastBlockWhere([line](const Block& block) { return block.firstLine <= line; });
}

std::size_t LineIndex::blockOfOffset(ByteOffset offset) const
{
    return lastBlockWhere([offset](const Block& block) { return block.start <= offset; });
}

ByteOffset LineIndex::lineStart(const TextView& text, LineNumber line) const
{
    assert(line.index() < lineCount());
    const Block block = blockAt(blockOfLine(line));
    return nthStartAfter(text, block.start, line - block.firstLine);
}

// Counted from the block's start, and no further than its last line's start: that line may be
// long.
LineNumber LineIndex::lineOf(const TextView& text, ByteOffset offset) const
{
    const std::size_t index = blockOfOffset(offset);
    const Block block = blockAt(index);
    const std::size_t most = linesIn(index) - 1;
    std::size_t found = 0;
    if (most > 0 && offset > block.start) {
        forEachBreakBlock(text, block.start, offset,
                          [&](ByteOffset, const text::BreakMasks& masks) {
                              found += std::size_t(std::popcount(masks.crLf));
                              return found < most;
                          });
    }
    return block.firstLine + std::min(found, most);
}

// Applies the pending step to the blocks between its old place and index, whichever way is
// shorter: towards index, or out to the last block so that no step remains.
void LineIndex::moveStepTo(std::size_t index)
{
    const std::size_t count = blockCount();
    if ((step_.bytes == 0 && step_.lines == 0) || stepBlock_ + 1 >= count) {
        step_ = {};
    } else if (index > stepBlock_) {
        blocks_.addToRange(stepBlock_ + 1, std::min(index + 1, count), step_);
    } else if (index < stepBlock_) {
        if (stepBlock_ - index <= count - stepBlock_) {
            blocks_.addToRange(index + 1, stepBlock_ + 1,
                               Shift{~step_.bytes + 1, ~step_.lines + 1});
        } else {
            blocks_.addToRange(stepBlock_ + 1, count, step_);
            step_ = {};
        }
    }
    stepBlock_ = index;
}

// The blocks from the one holding line to the one holding line + removed are cut anew: the
// first keeps its lines up to line, whose starts lie before the change, and the starts after
// them are found from at on. A last block left nearly empty takes in the block after it, so
// that edits do not leave the index in ever smaller blocks.
void LineIndex::replaced(const TextView& text, LineNumber line, std::size_t removed,
                         std::size_t added, ByteOffset at, std::size_t delta)
{
    const std::size_t first = blockOfLine(line);
    const std::size_t last = blockOfLine(line + removed);
    moveStepTo(last);
    const Block begin = blocks_[first];
    const LineNumber end = last + 1 < blockCount() ? blocks_[last + 1].firstLine + step_.lines
                                                   : LineNumber(lineCount_);
    const std::size_t kept = line - begin.firstLine + 1;
    std::size_t wanted = end - begin.firstLine - removed + added - kept;
    lineCount_ = lineCount_ - removed + added;
    step_.bytes += delta;
    step_.lines += added - removed;

    // The new blocks take the old ones' places, so that an edit that cuts as many blocks as it
    // had moves none after them. Nothing below allocates: the room was reserved.
    std::size_t placed = first;
    std::size_t after = last + 1; // the first block after the ones cut anew
    const auto place = [&](const Block& block) {
        if (placed == after)
            blocks_.insert(after++, block);
        else
            blocks_[placed] = block;
        ++placed;
    };
    OpenBlock open{begin, kept};
    const auto take = [&](ByteOffset start) {
        if (open.takes(start)) {
            ++open.lines;
            return;
        }
        place(open.begin);
        open = {Block{start, open.begin.firstLine + open.lines}, 1};
    };
    ByteOffset from = findStarts(text, at, wanted, take);
    if (open.lines < blockLines / 4 && after < blockCount()) {
        const LineNumber nextEnd = after + 1 < blockCount()
                                       ? blocks_[after + 1].firstLine + step_.lines
                                       : LineNumber(lineCount_);
        wanted = nextEnd - (blocks_[after].firstLine + step_.lines);
        ++after;
        from = findStarts(text, from, wanted, take);
    }
    place(open.begin);
    blocks_.erase(placed, after - placed);
    stepBlock_ = placed - 1;
}

std::size_t LineIndex::bytesFor(std::size_t bytes, std::size_t lineStarts)
{
    const std::size_t blocks =
        std::min(lineStarts, lineStarts / blockLines + bytes / blockSpan) + 1;
    const std::size_t most = std::numeric_limits<std::size_t>::max();
    return blocks > most / sizeof(Block) ? most : blocks * sizeof(Block);
}

void LineIndex::reserve(std::size_t lineStarts, std::size_t bytes, std::size_t edits)
{
    // An edit cuts at most a few blocks more than the new starts and bytes fill.
    blocks_.reserve(lineStarts / blockLines + bytes / blockSpan + 4 * edits);
}

void LineIndex::check(const TextView& text) const
{
    if (!blocks_.valid() || blockCount() == 0 || blockAt(0).start != ByteOffset() ||
        blockAt(0).firstLine != LineNumber{0})
        throw std::logic_error("line 0 must start at 0, in the first block");
    for (std::size_t index = 0; index < blockCount(); ++index) {
        const Block block = blockAt(index);
        const std::size_t lines = linesIn(index);
        if (lines == 0 || lines > blockLines || lines > lineCount_)
            throw std::logic_error("a block must hold from one line to blockLines");
        if (index > 0 && block.start <= blockAt(index - 1).start)
            throw std::logic_error("blocks must start in order");
        if (nthStartAfter(text, block.start, lines - 1) - block.start > blockSpan)
            throw std::logic_error("a block's last line must start within blockSpan of its start");
    }
}

} // namespace skrivia::edit
