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
    if (blocks_[last].rows.size() < rowsPerBlock_) {
        blocks_[last].rows.push_back(start - blockStart(last));
        return;
    }
    // The new block lies after the step's block, so it is stored less the step. A block added
    // here is filled row by row as the line is laid out: its room is taken at once.
    const std::size_t row = size();
    Block block{start - stepOffset_, row - stepRows_, {}};
    block.rows.reserve(rowsPerBlock_);
    block.rows.push_back(0);
    blocks_.push_back(std::move(block));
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
    const std::size_t block = blockOfRow(row);
    moveStepTo(block);
    Block& holder = blocks_[block];
    const std::size_t local = row - holder.firstRow;
    if (local == 0) {
        holder.start += delta;
    } else {
        for (std::size_t i = local; i < holder.rows.size(); ++i)
            holder.rows[i] += delta;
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
    const auto where = holder.rows.insert(holder.rows.begin() + std::ptrdiff_t(local),
                                          starts.begin(), starts.end());
    std::for_each(where, where + std::ptrdiff_t(starts.size()),
                  [&](std::size_t& row) { row -= holder.start; });
    if (local == 0)
        rebase(holder);
    stepRows_ += starts.size();
    splitIfFull(block);
}

// A block that has grown past twice its size is cut into blocks of the usual size.
void RowStarts::splitIfFull(std::size_t block)
{
    assert(block == stepBlock_);
    Block& full = blocks_[block];
    if (full.rows.size() <= 2 * rowsPerBlock_)
        return;
    std::vector<Block> pieces;
    for (std::size_t from = rowsPerBlock_; from < full.rows.size(); from += rowsPerBlock_) {
        const std::size_t to = std::min(from + rowsPerBlock_, full.rows.size());
        // After the step's block: stored less the step.
        Block piece{full.start - stepOffset_, full.firstRow + from - stepRows_,
                    std::vector<std::size_t>(full.rows.begin() + std::ptrdiff_t(from),
                                             full.rows.begin() + std::ptrdiff_t(to))};
        rebase(piece);
        pieces.push_back(std::move(piece));
    }
    full.rows.resize(rowsPerBlock_);
    blocks_.insert(blocks_.begin() + std::ptrdiff_t(block + 1),
                   std::make_move_iterator(pieces.begin()), std::make_move_iterator(pieces.end()));
}

// Makes the block's first row its origin again, after its first row changed.
void RowStarts::rebase(Block& block)
{
    const std::size_t first = block.rows.front();
    if (first == 0)
        return;
    block.start += first;
    for (std::size_t& row : block.rows)
        row -= first;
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
        for (const std::size_t relative : held.rows) {
            const std::size_t start = blockStart(block) + relative;
            if (row > 0 && start <= previous)
                throw std::logic_error("row starts must increase");
            previous = start;
            ++row;
        }
    }
}

} // namespace skrivia::edit
