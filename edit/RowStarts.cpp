#include "RowStarts.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

namespace skrivia::edit {
namespace {

// The last block whose key is at or before value, where keys increase; block 0's is the least.
template <typename Key> std::size_t lastAtOrBefore(std::size_t count, std::size_t value, Key key)
{
    std::size_t low = 1;
    std::size_t high = count;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (key(middle) <= value)
            low = middle + 1;
        else
            high = middle;
    }
    return low - 1;
}

} // namespace

RowStarts::RowStarts(std::size_t rowsPerBlock)
    : rowsPerBlock_(std::max<std::size_t>(1, rowsPerBlock))
{
    blocks_.push_back(Block{0, 0, {0}});
}

std::size_t RowStarts::blockStart(std::size_t block) const
{
    return blocks_[block].start + (block > stepBlock_ ? stepOffset_ : 0);
}

std::size_t RowStarts::blockFirstRow(std::size_t block) const
{
    return blocks_[block].firstRow + (block > stepBlock_ ? stepRows_ : 0);
}

std::size_t RowStarts::size() const
{
    const std::size_t last = blocks_.size() - 1;
    return blockFirstRow(last) + blocks_[last].rows.size();
}

std::size_t RowStarts::blockOfRow(std::size_t row) const
{
    return lastAtOrBefore(blocks_.size(), row,
                          [this](std::size_t block) { return blockFirstRow(block); });
}

std::size_t RowStarts::blockOfOffset(std::size_t offset) const
{
    return lastAtOrBefore(blocks_.size(), offset,
                          [this](std::size_t block) { return blockStart(block); });
}

std::size_t RowStarts::operator[](std::size_t row) const
{
    assert(row < size());
    const std::size_t block = blockOfRow(row);
    return blockStart(block) + blocks_[block].rows[row - blockFirstRow(block)];
}

std::size_t RowStarts::rowHolding(std::size_t offset) const
{
    const std::size_t block = blockOfOffset(offset);
    const auto& rows = blocks_[block].rows;
    const auto after = std::upper_bound(rows.begin(), rows.end(), offset - blockStart(block));
    return blockFirstRow(block) + std::size_t(after - rows.begin()) - 1;
}

std::size_t RowStarts::firstRowFrom(std::size_t offset) const
{
    const std::size_t block = blockOfOffset(offset);
    const auto& rows = blocks_[block].rows;
    const auto from = std::lower_bound(rows.begin(), rows.end(), offset - blockStart(block));
    return blockFirstRow(block) + std::size_t(from - rows.begin());
}

void RowStarts::push_back(std::size_t start)
{
    assert(start > back());
    const std::size_t last = blocks_.size() - 1;
    const std::size_t relative = start - blockStart(last);
    if (blocks_[last].rows.size() < rowsPerBlock_ && relative <= reach) {
        blocks_[last].rows.push_back(Offset(relative));
        return;
    }
    // The new block lies after the step's block, so it is stored less the step. A block added
    // here is filled row by row as the line is laid out: its room is taken at once, and what
    // the one before it did not fill is given back.
    const std::size_t row = size();
    Block block{start - stepOffset_, row - stepRows_, {}};
    block.rows.reserve(rowsPerBlock_);
    block.rows.push_back(0);
    blocks_.push_back(std::move(block));
    blocks_[last].rows.shrink_to_fit();
}

std::size_t RowStarts::memory() const
{
    std::size_t bytes = blocks_.capacity() * sizeof(Block);
    for (const Block& block : blocks_)
        bytes += block.rows.capacity() * sizeof(Offset);
    return bytes;
}

void RowStarts::replace(std::size_t from, std::size_t to, std::span<const std::size_t> redone,
                        std::size_t delta)
{
    assert(1 <= from && from <= to && to <= size());
    shiftFrom(to, delta);
    eraseRows(from, to);
    insertRows(from, redone);
}

void RowStarts::applyStep(std::size_t from, std::size_t to, std::size_t offset, std::size_t rows)
{
    for (std::size_t block = from; block < to; ++block) {
        blocks_[block].start += offset;
        blocks_[block].firstRow += rows;
    }
}

// Applies the pending step to the blocks between its old place and block, whichever way is
// shorter: towards block, or out to the last block so that no step remains.
void RowStarts::moveStepTo(std::size_t block)
{
    const std::size_t count = blocks_.size();
    if ((stepOffset_ == 0 && stepRows_ == 0) || stepBlock_ + 1 >= count) {
        stepOffset_ = 0;
        stepRows_ = 0;
    } else if (block > stepBlock_) {
        applyStep(stepBlock_ + 1, std::min(block + 1, count), stepOffset_, stepRows_);
    } else if (block < stepBlock_) {
        if (stepBlock_ - block <= count - stepBlock_) {
            applyStep(block + 1, stepBlock_ + 1, ~stepOffset_ + 1, ~stepRows_ + 1);
        } else {
            applyStep(stepBlock_ + 1, count, stepOffset_, stepRows_);
            stepOffset_ = 0;
            stepRows_ = 0;
        }
    }
    stepBlock_ = block;
}

// Moves the rows from row on by delta: those of row's block one by one, the blocks after it
// through the step.
void RowStarts::shiftFrom(std::size_t row, std::size_t delta)
{
    if (row >= size() || delta == 0)
        return;
    std::size_t block = blockOfRow(row);
    moveStepTo(block);
    std::size_t local = row - blocks_[block].firstRow;
    // Rows that would move beyond their block's reach, or back before its first row (whose
    // start an erase after this may take), begin a block of their own. A move back is a delta
    // of the two's complement, so either way the moved row lands above reach.
    const auto& rows = blocks_[block].rows;
    if (local > 0 && (std::size_t(rows[local]) + delta > reach || std::size_t(rows.back()) + delta > reach)) {
        splitAt(block, local);
        moveStepTo(++block);
        local = 0;
    }
    Block& holder = blocks_[block];
    if (local == 0) {
        holder.start += delta;
    } else {
        for (std::size_t i = local; i < holder.rows.size(); ++i)
            holder.rows[i] = Offset(holder.rows[i] + delta);
    }
    stepOffset_ += delta;
}

void RowStarts::eraseRows(std::size_t from, std::size_t to)
{
    if (from == to)
        return;
    const std::size_t firstBlock = blockOfRow(from);
    const std::size_t lastBlock = blockOfRow(to - 1);
    moveStepTo(lastBlock);
    for (std::size_t block = firstBlock; block <= lastBlock; ++block) {
        Block& held = blocks_[block];
        const std::size_t first = held.firstRow;
        const std::size_t low = std::max(from, first) - first;
        const std::size_t high = std::min(to, first + held.rows.size()) - first;
        held.rows.erase(held.rows.begin() + std::ptrdiff_t(low),
                        held.rows.begin() + std::ptrdiff_t(high));
        if (held.rows.empty())
            continue;
        if (block != firstBlock)
            held.firstRow = from;
        rebase(held);
    }
    // Row 0 stays, so block 0 is never emptied and a step's block remains before the rest.
    const auto begin = blocks_.begin() + std::ptrdiff_t(firstBlock);
    const auto end = blocks_.begin() + std::ptrdiff_t(lastBlock + 1);
    const auto kept =
        std::remove_if(begin, end, [](const Block& block) { return block.rows.empty(); });
    const std::size_t removed = std::size_t(end - kept);
    blocks_.erase(kept, end);
    stepBlock_ = lastBlock - removed;
    stepRows_ -= to - from;
}

void RowStarts::insertRows(std::size_t at, std::span<const std::size_t> starts)
{
    if (starts.empty())
        return;
    const std::size_t block = blockOfRow(at);
    moveStepTo(block);
    Block& holder = blocks_[block];
    const std::size_t local = at - holder.firstRow;
    stepRows_ += starts.size();
    // Within the block, after its first row and within its reach, as an edit's few rows are:
    // in place.
    if (local > 0 && holder.rows.size() + starts.size() <= 2 * rowsPerBlock_ &&
        starts.back() - holder.start <= reach) {
        std::vector<Offset> added;
        added.reserve(starts.size());
        for (const std::size_t start : starts)
            added.push_back(Offset(start - holder.start));
        holder.rows.insert(holder.rows.begin() + std::ptrdiff_t(local), added.begin(), added.end());
        return;
    }
    // Else the block's rows with the new among them, as offsets in the line, cut anew.
    std::vector<std::size_t> merged;
    merged.reserve(holder.rows.size() + starts.size());
    for (std::size_t i = 0; i < local; ++i)
        merged.push_back(holder.start + holder.rows[i]);
    merged.insert(merged.end(), starts.begin(), starts.end());
    for (std::size_t i = local; i < holder.rows.size(); ++i)
        merged.push_back(holder.start + holder.rows[i]);
    refill(block, merged);
}

// The rows of the step's block from local on become a block of their own after it.
void RowStarts::splitAt(std::size_t block, std::size_t local)
{
    assert(block == stepBlock_ && 0 < local && local < blocks_[block].rows.size());
    Block& full = blocks_[block];
    const std::size_t first = full.rows[local];
    // After the step's block: stored less the step.
    Block piece{full.start + first - stepOffset_, full.firstRow + local - stepRows_, {}};
    piece.rows.reserve(full.rows.size() - local);
    for (std::size_t i = local; i < full.rows.size(); ++i)
        piece.rows.push_back(Offset(full.rows[i] - first));
    full.rows.resize(local);
    blocks_.insert(blocks_.begin() + std::ptrdiff_t(block + 1), std::move(piece));
}

// The step's block holds starts (offsets in the line, increasing): as it is, where they are
// within twice a block's rows and its reach; else cut into blocks of the usual size, each
// ended early where a row lies beyond its reach.
void RowStarts::refill(std::size_t block, const std::vector<std::size_t>& starts)
{
    assert(block == stepBlock_ && !starts.empty());
    const bool fitsOne = starts.size() <= 2 * rowsPerBlock_ && starts.back() - starts.front() <= reach;
    std::vector<Block> pieces;
    for (std::size_t from = 0; from < starts.size();) {
        std::size_t to = from + 1;
        while (to < starts.size() && (fitsOne || to - from < rowsPerBlock_) &&
               starts[to] - starts[from] <= reach)
            ++to;
        const std::size_t firstRow = blocks_[block].firstRow + from;
        // The first piece is the step's block, stored as it is; those after it less the step.
        Block piece = pieces.empty() ? Block{starts[from], firstRow, {}}
                                     : Block{starts[from] - stepOffset_, firstRow - stepRows_, {}};
        piece.rows.reserve(to - from);
        for (std::size_t i = from; i < to; ++i)
            piece.rows.push_back(Offset(starts[i] - starts[from]));
        pieces.push_back(std::move(piece));
        from = to;
    }
    blocks_[block] = std::move(pieces.front());
    blocks_.insert(blocks_.begin() + std::ptrdiff_t(block + 1), std::make_move_iterator(pieces.begin() + 1),
                   std::make_move_iterator(pieces.end()));
}

// Makes the block's first row its origin again, after its first row changed.
void RowStarts::rebase(Block& block)
{
    const std::size_t first = block.rows.front();
    if (first == 0)
        return;
    block.start += first;
    for (Offset& row : block.rows)
        row = Offset(row - first);
}

void RowStarts::check() const
{
    if (blocks_.empty() || blockStart(0) != 0 || blocks_[0].firstRow != 0 ||
        stepBlock_ >= blocks_.size())
        throw std::logic_error("row 0 must start the line");
    std::size_t row = 0;
    std::size_t previous = 0;
    for (std::size_t block = 0; block < blocks_.size(); ++block) {
        const Block& held = blocks_[block];
        if (held.rows.empty() || held.rows.front() != 0 || held.rows.size() > 2 * rowsPerBlock_)
            throw std::logic_error("a block of rows must hold from one row to twice its size");
        if (blockFirstRow(block) != row)
            throw std::logic_error("a block of rows is numbered wrongly");
        for (const Offset relative : held.rows) {
            const std::size_t start = blockStart(block) + relative;
            if (row > 0 && start <= previous)
                throw std::logic_error("row starts must increase");
            previous = start;
            ++row;
        }
    }
}

} // namespace skrivia::edit
