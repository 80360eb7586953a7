#pragma once
// The offsets at which the document's lines start, kept in a small fraction of the text's size
// whatever its lines: the lines are grouped in blocks, and only each block's first line start
// and first line number are kept. A line start within a block is found by the one break scan
// from the block's start; a block holds at most blockLines lines, all but its last within
// blockSpan bytes of its start, so that scan is short however long the block's last line.
//
// An edit shifts every later block by the same amount; rather than touch them all, the shift is
// kept as one pending step after a given block and applied lazily, only across the blocks that
// lie between one edit and the next. Typing in one place thus costs nothing per block.
#include "Positions.h"
#include "SplitVector.h"
#include "TextView.h"

#include <cstddef>

namespace skrivia::edit {

class LineIndex {
public:
    static constexpr std::size_t blockLines = 128;
    static constexpr std::size_t blockSpan = 1024;

    // Where a block begins: the start of its first line, and that line's number.
    struct Block {
        ByteOffset start;
        LineNumber firstLine;
    };

    // The index of a text from its line starts in order, 0 first: as a scan finds them.
    class Builder {
    public:
        // Room for the blocks of a text of this many bytes and line starts expected.
        Builder(std::size_t bytes, std::size_t expectedStarts);
        void add(ByteOffset start);
        std::size_t lineCount() const { return lines_; }
        // Its blocks, numbered from line 0; the builder is left empty.
        SplitVector<Block> takeBlocks();

    private:
        SplitVector<Block> blocks_;
        std::span<Block> room_;
        std::size_t filled_ = 0;
        std::size_t lines_ = 0;
        ByteOffset blockStart_;
        std::size_t blockLines_ = 0;
    };

    // One line, starting at 0.
    LineIndex();
    // The index a builder built; first must hold line 0. second, when given, holds the lines
    // after first's, numbered from 0.
    LineIndex(Builder first);
    LineIndex(Builder first, Builder second);

    std::size_t lineCount() const { return lineCount_; }

    // The most bytes the index of a text of this many bytes and line starts takes, however its
    // lines are spread: one block for each blockLines lines or blockSpan bytes, and one more.
    static std::size_t bytesFor(std::size_t bytes, std::size_t lineStarts);

    // Strict: line's index must be below lineCount(). text is the text the index is of.
    ByteOffset lineStart(const TextView& text, LineNumber line) const;
    // The line holding offset: the last one that starts at or before it.
    LineNumber lineOf(const TextView& text, ByteOffset offset) const;

    // Follows a change of the text, now text: the bytes from at on changed, the starts of the
    // lines (line, line + removed] went, added new ones came in their place, and every start
    // after them moved on by delta (modulo the size type, so a shrink is its two's complement).
    // Raises nothing once reserve() has made the room.
    void replaced(const TextView& text, LineNumber line, std::size_t removed, std::size_t added,
                  ByteOffset at, std::size_t delta);

    // Makes the room that edits changes bringing lineStarts new line starts in bytes new bytes
    // take, so that replaced() raises nothing.
    void reserve(std::size_t lineStarts, std::size_t bytes, std::size_t edits);

    // Raises std::logic_error when the blocks are out of order or break their bounds.
    void check(const TextView& text) const;

private:
    struct Shift {
        std::size_t bytes = 0;
        std::size_t lines = 0;
    };
    friend Block& operator+=(Block& block, const Shift& shift)
    {
        block.start += shift.bytes;
        block.firstLine += shift.lines;
        return block;
    }

    Block blockAt(std::size_t index) const;
    std::size_t blockCount() const { return blocks_.size(); }
    std::size_t linesIn(std::size_t index) const;
    template <typename BeginsAtOrBefore>
    std::size_t lastBlockWhere(BeginsAtOrBefore beginsAtOrBefore) const;
    std::size_t blockOfLine(LineNumber line) const;
    std::size_t blockOfOffset(ByteOffset offset) const;
    void moveStepTo(std::size_t index);

    SplitVector<Block> blocks_; // block 0 starts line 0 at 0
    std::size_t lineCount_ = 1;
    // The blocks after stepBlock_ begin step_ later than blocks_ holds for them.
    std::size_t stepBlock_ = 0;
    Shift step_;
};

} // namespace skrivia::edit
