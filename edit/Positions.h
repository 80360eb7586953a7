#pragma once
// The three kinds of coordinate the edit control speaks, kept apart by type: a byte offset in
// the document (CR and LF count one each), a document line (lines end at CR LF), and a display
// row (a piece of a line as word wrap lays it out). Converted only by Document and Layout.
#include <compare>
#include <cstddef>

namespace skrivia::edit {

// A byte's place from the start of the document. It is not a plain number and converts to
// none: a count of bytes moves it, and two offsets lie a count apart.
class ByteOffset {
public:
    constexpr ByteOffset() = default;
    constexpr explicit ByteOffset(std::size_t index) : index_(index) {}

    // Its place among the bytes, for what really is a size, a subscript or a platform's number.
    constexpr std::size_t index() const { return index_; }

    constexpr auto operator<=>(const ByteOffset&) const = default;

    constexpr ByteOffset& operator++()
    {
        ++index_;
        return *this;
    }
    constexpr ByteOffset& operator--()
    {
        --index_;
        return *this;
    }
    constexpr ByteOffset operator++(int)
    {
        const ByteOffset before = *this;
        ++index_;
        return before;
    }
    constexpr ByteOffset operator--(int)
    {
        const ByteOffset before = *this;
        --index_;
        return before;
    }
    constexpr ByteOffset& operator+=(std::size_t bytes)
    {
        index_ += bytes;
        return *this;
    }
    constexpr ByteOffset& operator-=(std::size_t bytes)
    {
        index_ -= bytes;
        return *this;
    }

    friend constexpr ByteOffset operator+(ByteOffset offset, std::size_t bytes)
    {
        return offset += bytes;
    }
    friend constexpr ByteOffset operator-(ByteOffset offset, std::size_t bytes)
    {
        return offset -= bytes;
    }
    // The count of bytes from earlier to later.
    friend constexpr std::size_t operator-(ByteOffset later, ByteOffset earlier)
    {
        return later.index_ - earlier.index_;
    }

private:
    std::size_t index_ = 0;
};

// A document line, 0 for the first. It is neither an offset nor a count and converts to
// neither: a count of lines moves it, and two lines lie a count apart.
class LineNumber {
public:
    constexpr LineNumber() = default;
    constexpr explicit LineNumber(std::size_t index) : index_(index) {}

    // Its place among the lines, for what really is a size or a subscript.
    constexpr std::size_t index() const { return index_; }

    constexpr auto operator<=>(const LineNumber&) const = default;

    constexpr LineNumber& operator++()
    {
        ++index_;
        return *this;
    }
    constexpr LineNumber& operator--()
    {
        --index_;
        return *this;
    }
    constexpr LineNumber operator++(int)
    {
        const LineNumber before = *this;
        ++index_;
        return before;
    }
    constexpr LineNumber operator--(int)
    {
        const LineNumber before = *this;
        --index_;
        return before;
    }
    // Modulo the size type, as the index's own arithmetic: a shift of -n is added as its
    // two's complement.
    constexpr LineNumber& operator+=(std::size_t lines)
    {
        index_ += lines;
        return *this;
    }
    constexpr LineNumber& operator-=(std::size_t lines)
    {
        index_ -= lines;
        return *this;
    }

    friend constexpr LineNumber operator+(LineNumber line, std::size_t lines)
    {
        return line += lines;
    }
    friend constexpr LineNumber operator-(LineNumber line, std::size_t lines)
    {
        return line -= lines;
    }
    // The count of lines from earlier to later.
    friend constexpr std::size_t operator-(LineNumber later, LineNumber earlier)
    {
        return later.index_ - earlier.index_;
    }

private:
    std::size_t index_ = 0;
};

// A row on screen: the line it belongs to and its index among that line's rows.
struct DisplayRow {
    LineNumber line;
    std::size_t indexInLine = 0; // 0 for the row that starts the line

    auto operator<=>(const DisplayRow&) const = default;
};

// A selection is the bytes between the anchor (where it began) and the caret (where the
// insertion point is drawn); they are equal when nothing is selected.
struct Selection {
    ByteOffset anchor;
    ByteOffset caret;

    ByteOffset start() const { return anchor < caret ? anchor : caret; }
    ByteOffset end() const { return anchor < caret ? caret : anchor; }
    std::size_t length() const { return end() - start(); }
    bool empty() const { return anchor == caret; }

    bool operator==(const Selection&) const = default;
};

} // namespace skrivia::edit
