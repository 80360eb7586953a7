// The search tests each start position first against two bytes of the needle, its first and
// its last, sixty-four positions a round where the processor has SSE2, and compares the whole
// needle only where both agree. Checking two bytes rather than one keeps the full compares
// rare even for a needle that starts with the most common letter of the text.
#include "Search.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define SKRIVIA_SEARCH_SSE2 1
#endif

namespace skrivia::text {
namespace {

using Byte = unsigned char;

constexpr bool isAsciiLetter(Byte b)
{
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// ASCII letters to lower case; every other byte, the upper half of the code page included,
// stays itself.
constexpr std::array<Byte, 256> foldTable = [] {
    std::array<Byte, 256> table{};
    for (std::size_t b = 0; b < table.size(); ++b)
        table[b] = static_cast<Byte>(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b);
    return table;
}();

bool equalFolded(const Byte* a, const Byte* b, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (foldTable[a[i]] != foldTable[b[i]])
            return false;
    }
    return true;
}

// One byte of the needle as the filter tests it: a byte of the text agrees when
// (byte | caseBit) == value. For a letter to be folded the case bit is 0x20 and the value the
// lower-case letter, which only that letter and its capital give; otherwise the bit is 0.
struct FilterByte {
    std::size_t at; // offset in the needle
    Byte value;
    Byte caseBit;

    FilterByte(const Byte* needle, std::size_t offset, CaseMode mode)
        : at(offset), value(mode == CaseMode::Fold ? foldTable[needle[offset]] : needle[offset]),
          caseBit(mode == CaseMode::Fold && isAsciiLetter(needle[offset]) ? 0x20 : 0)
    {
    }

    bool agrees(const Byte* start) const { return Byte(start[at] | caseBit) == value; }
};

class Search {
public:
    Search(std::string_view haystack, std::string_view needle, CaseMode mode)
        : text_(reinterpret_cast<const Byte*>(haystack.data())),
          needle_(reinterpret_cast<const Byte*>(needle.data())), length_(needle.size()),
          starts_(haystack.size() - needle.size() + 1), mode_(mode), first_(needle_, 0, mode),
          last_(needle_, length_ - 1, mode)
    {
    }

    // The 1-based position of the first match, or 0.
    std::size_t run() const
    {
        std::size_t start = 0;
#ifdef SKRIVIA_SEARCH_SSE2
        if (const std::size_t found = scanRounds(start))
            return found;
#endif
        for (; start < starts_; ++start) {
            if (first_.agrees(text_ + start) && last_.agrees(text_ + start) && matchesAt(start))
                return start + 1;
        }
        return 0;
    }

private:
    bool matchesAt(std::size_t start) const
    {
        return mode_ == CaseMode::Match ? std::memcmp(text_ + start, needle_, length_) == 0
                                        : equalFolded(text_ + start, needle_, length_);
    }

#ifdef SKRIVIA_SEARCH_SSE2
    // The sixteen start positions from start that agree with one filter byte, as a mask.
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

    // Tests the start positions sixty-four at a time while sixty-four remain, with one branch
    // a round, and leaves start at the first position not tested. Every load ends within the
    // text: the last byte read is that of the last start position plus the needle's last offset.
    std::size_t scanRounds(std::size_t& start) const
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
                    return candidate + 1;
            }
        }
        return 0;
    }
#endif

    const Byte* text_;
    const Byte* needle_;
    std::size_t length_;
    std::size_t starts_; // the number of start positions at which the needle fits
    CaseMode mode_;
    FilterByte first_;
    FilterByte last_;
};

} // namespace

std::size_t findFirst(std::string_view haystack, std::string_view needle, CaseMode mode)
{
    if (needle.empty() || needle.size() > haystack.size())
        return 0;
    return Search(haystack, needle, mode).run();
}

} // namespace skrivia::text
