#include "PieceSearch.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define SKRIVIA_PIECE_SEARCH_SSE2 1
#endif

namespace skrivia::edit {
namespace {

using Byte = unsigned char;

constexpr bool isAsciiLetter(Byte b)
{
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

constexpr Byte folded(Byte b)
{
    return b >= 'A' && b <= 'Z' ? Byte(b + ('a' - 'A')) : b;
}

// One byte of the needle as the filter tests it: a byte of the text agrees when
// (byte | caseBit) == value; the case bit is 0x20 for a letter to be folded, else 0.
struct Probe {
    std::size_t at;
    Byte value;
    Byte caseBit;

    Probe(std::string_view needle, std::size_t offset, text::CaseMode mode)
        : at(offset), value(static_cast<Byte>(needle[offset])), caseBit(0)
    {
        if (mode == text::CaseMode::Fold && isAsciiLetter(value)) {
            value = folded(value);
            caseBit = 0x20;
        }
    }

    bool agrees(const Byte* start) const { return Byte(start[at] | caseBit) == value; }
};

class PieceSearch {
public:
    PieceSearch(std::string_view piece, std::string_view needle, text::CaseMode mode)
        : text_(reinterpret_cast<const Byte*>(piece.data())),
          needle_(reinterpret_cast<const Byte*>(needle.data())), length_(needle.size()),
          starts_(piece.size() - needle.size() + 1), mode_(mode), first_(needle, 0, mode),
          last_(needle, needle.size() - 1, mode)
    {
    }

    std::optional<std::size_t> run() const
    {
        std::size_t start = 0;
#ifdef SKRIVIA_PIECE_SEARCH_SSE2
        if (const auto found = scanRounds(start))
            return found;
#endif
        for (; start < starts_; ++start) {
            if (first_.agrees(text_ + start) && last_.agrees(text_ + start) && matchesAt(start))
                return start;
        }
        return std::nullopt;
    }

private:
    bool matchesAt(std::size_t start) const
    {
        if (mode_ == text::CaseMode::Match)
            return std::memcmp(text_ + start, needle_, length_) == 0;
        for (std::size_t i = 0; i < length_; ++i) {
            if (folded(text_[start + i]) != folded(needle_[i]))
                return false;
        }
        return true;
    }

#ifdef SKRIVIA_PIECE_SEARCH_SSE2
    // The sixteen start positions from start that agree with one probe, as a mask.
    static __m128i agreeing(const Byte* at, __m128i value, __m128i caseBit)
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return _mm_cmpeq_epi8(_mm_or_si128(bytes, caseBit), value);
    }

    __m128i candidates(std::size_t start) const
    {
        const __m128i firstValue = _mm_set1_epi8(static_cast<char>(first_.value));
        const __m128i firstBit = _mm_set1_epi8(static_cast<char>(first_.caseBit));
        const __m128i lastValue = _mm_set1_epi8(static_cast<char>(last_.value));
        const __m128i lastBit = _mm_set1_epi8(static_cast<char>(last_.caseBit));
        return _mm_and_si128(agreeing(text_ + start + first_.at, firstValue, firstBit),
                             agreeing(text_ + start + last_.at, lastValue, lastBit));
    }

    // Tests the start positions sixty-four at a time while sixty-four remain, and leaves start
    // at the first position not tested. Every load ends within the piece: the last byte read
    // is that of the last start position plus the needle's last offset.
    std::optional<std::size_t> scanRounds(std::size_t& start) const
    {
        for (; start + 64 <= starts_; start += 64) {
            const __m128i a = candidates(start);
            const __m128i b = candidates(start + 16);
            const __m128i c = candidates(start + 32);
            const __m128i d = candidates(start + 48);
            const __m128i any = _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d));
            if (_mm_movemask_epi8(any) == 0)
                continue;
            std::uint64_t mask = std::uint64_t(unsigned(_mm_movemask_epi8(a))) |
                                 std::uint64_t(unsigned(_mm_movemask_epi8(b))) << 16 |
                                 std::uint64_t(unsigned(_mm_movemask_epi8(c))) << 32 |
                                 std::uint64_t(unsigned(_mm_movemask_epi8(d))) << 48;
            for (; mask != 0; mask &= mask - 1) {
                const std::size_t candidate = start + std::size_t(std::countr_zero(mask));
                if (matchesAt(candidate))
                    return candidate;
            }
        }
        return std::nullopt;
    }
#endif

    const Byte* text_;
    const Byte* needle_;
    std::size_t length_;
    std::size_t starts_; // the number of start positions at which the needle fits
    text::CaseMode mode_;
    Probe first_;
    Probe last_;
};

} // namespace

std::optional<std::size_t> findInPiece(std::string_view piece, std::string_view needle,
                                       text::CaseMode mode)
{
    if (needle.empty() || needle.size() > piece.size())
        return std::nullopt;
    return PieceSearch(piece, needle, mode).run();
}

} // namespace skrivia::edit
