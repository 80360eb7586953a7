#pragma once
// The row starts of one line, as offsets from the line's start, for a line of any length. They
// are held in blocks of a bounded number of rows, each block's rows relative to its first. The
// blocks after a given one are stored less one pending step (an offset and a row count) that
// is applied lazily, only to the blocks between one edit and the next, as the line index does
// for line starts. An edit thus touches the rows it replaces and one block's rows at most,
// wherever in the line it falls, however many rows follow it.
//
// A row within a block is two bytes, its distance from the block's first row: a block ends
// where the next row would lie farther than that reaches. A line of short rows (a line of TABs
// has seven to a row) is then held in less than a third of its own size.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace skrivia::edit {

class RowStarts {
public:
    // Holds row 0, at offset 0. Tests make blocks small so that their splits run on short lines.
    explicit RowStarts(std::size_t rowsPerBlock = 1024);

    std::size_t size() const;
    // Strict: row must be below size().
    std::size_t operator[](std::size_t row) const;
    std::size_t back() const { return (*this)[size() - 1]; }

    // The last row that starts at or before offset.
    std::size_t rowHolding(std::size_t offset) const;
    // The first row that starts at or after offset, or size() where none does.
    std::size_t firstRowFrom(std::size_t offset) const;

    // Appends a row that starts after the last one.
    void push_back(std::size_t start);

    // Rows [from, to) become redone, and the rows from to on move by delta (modulo the size
    // type, so that a shift back is a delta of its two's complement). Row 0 stays: from >= 1.
    void replace(std::size_t from, std::size_t to, std::span<const std::size_t> redone,
                 std::size_t delta);

    // Raises std::logic_error when row 0 is not at 0, a block is empty or misnumbered, or the
    // starts do not increase.
    void check() const;

    // The bytes it holds, for the budget of the work done ahead.
    std::size_t memory() const;
    // At most what one more row costs where rows lie close, its share of its block included;
    // rows farther apart than a block reaches cost more each, but they are few.
    static constexpr std::size_t bytesPerRowAtMost = 8;

private:
    using Offset = std::uint16_t;
    static constexpr std::size_t reach = std::numeric_limits<Offset>::max(); // a block's span

    struct Block {
        std::size_t start;    // where its first row starts; stored less the step after stepBlock_
        std::size_t firstRow; // the index of its first row; likewise
        std::vector<Offset> rows; // from start; never empty, and the first is 0
    };

    std::size_t blockStart(std::size_t block) const;
    std::size_t blockFirstRow(std::size_t block) const;
    std::size_t blockOfRow(std::size_t row) const;
    std::size_t blockOfOffset(std::size_t offset) const;
    void moveStepTo(std::size_t block);
    void applyStep(std::size_t from, std::size_t to, std::size_t offset, std::size_t rows);
    void shiftFrom(std::size_t row, std::size_t delta);
    void eraseRows(std::size_t from, std::size_t to);
    void insertRows(std::size_t at, std::span<const std::size_t> starts);
    void splitAt(std::size_t block, std::size_t local);
    void refill(std::size_t block, const std::vector<std::size_t>& starts);
    static void rebase(Block& block);

    std::size_t rowsPerBlock_;
    std::vector<Block> blocks_;
    // The blocks after stepBlock_ start stepOffset_ later and stepRows_ rows further on than
    // they are stored.
    std::size_t stepBlock_ = 0;
    std::size_t stepOffset_ = 0;
    std::size_t stepRows_ = 0;
};

} // namespace skrivia::edit
