#pragma once
// The document's bytes as they lie in its blocks, without a copy: a run of pieces, each a
// stretch of one block, in order. Valid until the next edit. A search and a save read the
// pieces as they lie, and a reader of a byte or a stretch is given it wherever it lies; a
// stretch that crosses a seam is read piece by piece.
#include "Positions.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace skrivia::edit {

// One stretch of a block: its bytes and the offset in the whole text of the first of them, and
// which of its owner's blocks it lies in.
struct TextPiece {
    const char* data = nullptr;
    std::size_t size = 0;
    std::size_t start = 0;
    std::uint32_t block = 0;

    std::size_t end() const { return start + size; }
    std::string_view bytes() const { return {data, size}; }
};

class TextView {
public:
    TextView() = default;
    // The bytes of one or two pieces of the caller's, which outlive the view.
    TextView(std::string_view first, std::string_view second = {})
    {
        for (const std::string_view bytes : {first, second}) {
            if (!bytes.empty())
                own_[ownCount_++] = TextPiece{bytes.data(), bytes.size(), size_};
            size_ += bytes.size();
        }
    }
    // The bytes [from, from + size) of a text held in pieces, whose starts count from its
    // start; the pieces hold no empty one and cover the range.
    TextView(std::span<const TextPiece> pieces, ByteOffset from, std::size_t size)
        : pieces_(pieces), from_(from.index()), size_(size), owned_(false)
    {
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size() == 0; }

    // Past the last byte.
    ByteOffset end() const { return ByteOffset(size_); }

    // Strict: offset must be below size().
    unsigned char operator[](ByteOffset offset) const
    {
        assert(offset < end());
        const TextPiece& piece = pieceAt(from_ + offset.index());
        return static_cast<unsigned char>(piece.data[from_ + offset.index() - piece.start]);
    }

    // The longest run of bytes that lies in one piece from offset, but no further than end.
    std::string_view contiguous(ByteOffset offset, ByteOffset end) const
    {
        assert(offset <= end && end <= this->end());
        if (offset == end)
            return {};
        const TextPiece& piece = pieceAt(from_ + offset.index());
        const std::size_t at = from_ + offset.index() - piece.start;
        return {piece.data + at, std::min(piece.size - at, end - offset)};
    }

    // Calls visit(bytes) for each piece of [from, to) in order, each cut to the range.
    template <typename Visit> void forEachPiece(ByteOffset from, ByteOffset to, Visit visit) const
    {
        assert(from <= to && to <= end());
        while (from < to) {
            const std::string_view piece = contiguous(from, to);
            visit(piece);
            from += piece.size();
        }
    }
    template <typename Visit> void forEachPiece(Visit visit) const
    {
        forEachPiece(ByteOffset(), end(), visit);
    }

    // The bytes in [from, to), where they lie.
    TextView slice(ByteOffset from, ByteOffset to) const
    {
        assert(from <= to && to <= end());
        TextView part = *this;
        part.from_ = from_ + from.index();
        part.size_ = to - from;
        return part;
    }

    // The bytes in [from, to) copied to out, which has room for them; gives how many.
    std::size_t copyTo(ByteOffset from, ByteOffset to, char* out) const
    {
        forEachPiece(from, to, [&out](std::string_view piece) {
            out = std::copy(piece.begin(), piece.end(), out);
        });
        return to - from;
    }

    // A copy of the bytes in [from, to), for the small pieces that need one.
    std::string copy(ByteOffset from, ByteOffset to) const
    {
        assert(from <= to && to <= end());
        std::string out;
        out.reserve(to - from);
        forEachPiece(from, to, [&out](std::string_view piece) { out.append(piece); });
        return out;
    }

    bool equals(std::string_view bytes) const
    {
        if (bytes.size() != size())
            return false;
        bool same = true;
        forEachPiece([&](std::string_view piece) {
            same = same && bytes.substr(0, piece.size()) == piece;
            bytes.remove_prefix(piece.size());
        });
        return same;
    }

    friend bool operator==(const TextView& view, std::string_view bytes)
    {
        return view.equals(bytes);
    }

    // The whole text as one string, for the few who need their own copy.
    std::string str() const { return copy(ByteOffset(), end()); }

private:
    std::span<const TextPiece> pieces() const
    {
        return owned_ ? std::span<const TextPiece>(own_.data(), ownCount_) : pieces_;
    }

    // The piece that holds the byte at offset in the whole text: the one last found, the one
    // after it (a reader going forward), or else found by halves.
    const TextPiece& pieceAt(std::size_t offset) const
    {
        const std::span<const TextPiece> all = pieces();
        assert(!all.empty());
        if (last_ < all.size() && all[last_].start <= offset) {
            if (offset < all[last_].end())
                return all[last_];
            if (last_ + 1 < all.size() && offset < all[last_ + 1].end())
                return all[++last_];
        }
        const auto after = std::upper_bound(
            all.begin(), all.end(), offset,
            [](std::size_t at, const TextPiece& piece) { return at < piece.start; });
        last_ = std::size_t(after - all.begin()) - 1;
        assert(offset < all[last_].end());
        return all[last_];
    }

    std::span<const TextPiece> pieces_;
    std::array<TextPiece, 2> own_{};
    std::size_t ownCount_ = 0;
    std::size_t from_ = 0; // where the view starts in its pieces' text
    std::size_t size_ = 0;
    bool owned_ = true;
    mutable std::size_t last_ = 0;
};

} // namespace skrivia::edit
