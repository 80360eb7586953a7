#pragma once
// The document's bytes as they lie in its buffer, without a copy: the part before the gap and
// the part after it. Valid until the next edit. A search reads both parts and the seam between
// them. A save asks the document for its text in one piece instead (Document::contiguousText).
#include "Positions.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <string>
#include <string_view>

namespace skrivia::edit {

class TextView {
public:
    TextView() = default;
    TextView(std::string_view first, std::string_view second) : first_(first), second_(second) {}

    std::size_t size() const { return first_.size() + second_.size(); }
    bool empty() const { return size() == 0; }

    std::string_view first() const { return first_; }
    std::string_view second() const { return second_; }

    // Strict: offset must be below size().
    unsigned char operator[](ByteOffset offset) const
    {
        assert(offset < size());
        const char c = offset < first_.size() ? first_[offset] : second_[offset - first_.size()];
        return static_cast<unsigned char>(c);
    }

    // The longest run of bytes that lies in one piece from offset, but no further than end.
    std::string_view contiguous(ByteOffset offset, ByteOffset end) const
    {
        assert(offset <= end && end <= size());
        if (offset < first_.size())
            return first_.substr(offset, std::min(end, first_.size()) - offset);
        return second_.substr(offset - first_.size(), end - offset);
    }

    // The bytes in [from, to), where they lie.
    TextView slice(ByteOffset from, ByteOffset to) const
    {
        assert(from <= to && to <= size());
        const std::string_view head = contiguous(from, to);
        return from + head.size() < to ? TextView(head, second_.substr(0, to - first_.size())) : TextView(head, {});
    }

    // The bytes in [from, to) copied to out, which has room for them; gives how many.
    std::size_t copyTo(ByteOffset from, ByteOffset to, char* out) const
    {
        assert(from <= to && to <= size());
        const std::size_t count = to - from;
        while (from < to) {
            const std::string_view piece = contiguous(from, to);
            out = std::copy(piece.begin(), piece.end(), out);
            from += piece.size();
        }
        return count;
    }

    // A copy of the bytes in [from, to), for the small pieces that need one.
    std::string copy(ByteOffset from, ByteOffset to) const
    {
        assert(from <= to && to <= size());
        std::string out;
        out.reserve(to - from);
        while (from < to) {
            const std::string_view piece = contiguous(from, to);
            out.append(piece);
            from += piece.size();
        }
        return out;
    }

    bool equals(std::string_view bytes) const
    {
        return bytes.size() == size() && bytes.substr(0, first_.size()) == first_ &&
               bytes.substr(first_.size()) == second_;
    }

    friend bool operator==(const TextView& view, std::string_view bytes)
    {
        return view.equals(bytes);
    }

    // The whole text as one string, for the few who need their own copy.
    std::string str() const { return copy(0, size()); }

private:
    std::string_view first_;
    std::string_view second_;
};

} // namespace skrivia::edit
