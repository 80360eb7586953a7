// The search tests each start position first against two bytes of the needle, sixty-four
// positions a round where the processor has SSE2, and compares the whole needle only where both
// agree. The two are the needle's rarest bytes, as pages commonly hold them, so that the whole
// compares stay rare even for a needle of the text's most common letters. Where they are many
// all the same, the two bytes are chosen again by how often the text read so far holds each:
// a needle of "a" with one "b" inside, over a run of "a", is then scanned for by its "b". Where
// even those compares are many (a text that holds every byte of the needle as often), the rest
// is searched with the two-way method, which compares each byte of the text a bounded number of
// times: the search is linear whatever the input.
#include "Search.h"

#include "VectorUpperHalves.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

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

// How common each byte is in the pages this editor is for, roughly, as a rank: the higher, the
// more common. A letter counts as common as its lower case, which the fold makes it.
constexpr std::array<int, 256> commonness = [] {
    std::array<int, 256> rank{};
    for (std::size_t b = 0; b < rank.size(); ++b)
        rank[b] = b < 0x20 || b == 0x7F ? 1
                  : b >= 0x80           ? 20
                                        : 40; // controls, the upper half, the rest
    for (std::size_t b = '0'; b <= '9'; ++b)
        rank[b] = 60;
    // From the most common down: the space, the letters in the order text holds them, markup.
    constexpr std::string_view ordered = " etaoinsrhldcumfpgwyb<>/=\"vk.,-\r\nxjqz";
    for (std::size_t i = 0; i < ordered.size(); ++i)
        rank[Byte(ordered[i])] = 255 - int(i);
    for (std::size_t b = 'A'; b <= 'Z'; ++b)
        rank[b] = rank[b + ('a' - 'A')];
    return rank;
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
        : at(offset), value(!needle                  ? 0
                            : mode == CaseMode::Fold ? foldTable[needle[offset]]
                                                     : needle[offset]),
          caseBit(needle && mode == CaseMode::Fold && isAsciiLetter(needle[offset]) ? 0x20 : 0)
    {
    }

    bool agrees(const Byte* start) const { return Byte(start[at] | caseBit) == value; }
};

// The two-way string search (Crochemore and Perrin) over bytes as the mode compares them: the
// needle is cut at a critical factorisation, its right part compared left to right and its
// left part right to left, and a mismatch moves the window by an amount that never makes a byte
// of the text be compared more than twice.
class TwoWay {
public:
    TwoWay(const Byte* needle, std::size_t length, CaseMode mode)
        : m_(std::ptrdiff_t(length)), fold_(mode == CaseMode::Fold)
    {
        x_.resize(length);
        for (std::size_t i = 0; i < length; ++i)
            x_[i] = fold_ ? foldTable[needle[i]] : needle[i];
        std::ptrdiff_t p = 1;
        std::ptrdiff_t q = 1;
        const std::ptrdiff_t i = maximalSuffix(false, p);
        const std::ptrdiff_t j = maximalSuffix(true, q);
        // The later of the two is a critical factorisation: x_[0, ell_ + 1) and the rest.
        ell_ = i > j ? i : j;
        per_ = i > j ? p : q;
        periodic_ = std::memcmp(x_.data(), x_.data() + per_, std::size_t(ell_ + 1)) == 0;
        if (!periodic_)
            per_ = std::max(ell_ + 1, m_ - ell_ - 1) + 1;
    }

    // The first start in [from, ends) at which the needle matches; ends when there is none.
    std::size_t find(const Byte* text, std::size_t from, std::size_t ends) const
    {
        const Byte* const y = text;
        std::ptrdiff_t memory = -1; // the needle's front known to match, in the periodic case
        for (auto j = std::ptrdiff_t(from); j < std::ptrdiff_t(ends);) {
            std::ptrdiff_t i = std::max(ell_, memory) + 1;
            while (i < m_ && x_[std::size_t(i)] == byteOf(y[j + i]))
                ++i;
            if (i < m_) {
                j += i - ell_;
                memory = -1;
                continue;
            }
            const std::ptrdiff_t floor = periodic_ ? memory : -1;
            i = ell_;
            while (i > floor && x_[std::size_t(i)] == byteOf(y[j + i]))
                --i;
            if (i <= floor)
                return std::size_t(j);
            j += per_;
            memory = periodic_ ? m_ - per_ - 1 : -1;
        }
        return ends;
    }

private:
    Byte byteOf(Byte b) const { return fold_ ? foldTable[b] : b; }

    // Where the needle's maximal suffix begins, less one, under the byte order or (tilde) its
    // reverse; period is that suffix's period.
    std::ptrdiff_t maximalSuffix(bool tilde, std::ptrdiff_t& period) const
    {
        std::ptrdiff_t ms = -1;
        std::ptrdiff_t j = 0;
        std::ptrdiff_t k = 1;
        period = 1;
        while (j + k < m_) {
            const Byte a = x_[std::size_t(j + k)];
            const Byte b = x_[std::size_t(ms + k)];
            if (tilde ? a > b : a < b) {
                j += k;
                k = 1;
                period = j - ms;
            } else if (a == b) {
                if (k != period) {
                    ++k;
                } else {
                    j += period;
                    k = 1;
                }
            } else {
                ms = j;
                j = ms + 1;
                k = period = 1;
            }
        }
        return ms;
    }

    std::vector<Byte> x_; // the needle as the mode compares it
    std::ptrdiff_t m_;
    bool fold_;
    std::ptrdiff_t ell_ = -1;
    std::ptrdiff_t per_ = 1;
    bool periodic_ = false;
};

class Search {
public:
    Search(std::string_view haystack, std::string_view needle, CaseMode mode)
        : text_(reinterpret_cast<const Byte*>(haystack.data())),
          needle_(reinterpret_cast<const Byte*>(needle.data())), length_(needle.size()),
          starts_(haystack.size() - needle.size() + 1), mode_(mode)
    {
        chooseFilter([](Byte b) { return commonness[b]; });
    }

    // The 1-based position of the first match, or 0.
    std::size_t run()
    {
        std::size_t start = 0;
        if (const std::size_t found = filtered(start))
            return found;
        if (start < starts_) {
            chooseFilterByTextBefore(start);
            compared_ = 0;
            spentFrom_ = start;
            if (const std::size_t found = filtered(start))
                return found;
        }
        if (start < starts_) {
            const std::size_t found = TwoWay(needle_, length_, mode_).find(text_, start, starts_);
            return found < starts_ ? found + 1 : 0;
        }
        return 0;
    }

private:
    // The positions from start that both filter bytes agree with, until a match or until the
    // whole compares overspend: start is then the first position not tried.
    std::size_t filtered(std::size_t& start) const
    {
#ifdef SKRIVIA_SEARCH_SSE2
        if (const std::size_t found = scanRounds(start))
            return found;
#endif
        for (; start < starts_ && !overspent(start); ++start) {
            if (first_.agrees(text_ + start) && last_.agrees(text_ + start) && matchesAt(start))
                return start + 1;
        }
        return 0;
    }

    // The filter's two bytes: the needle's rarest by the rank given, and the rarest of another
    // value (or another place, where the needle holds one value only).
    template <typename Rank> void chooseFilter(Rank rank)
    {
        const auto value = [this](std::size_t at) {
            return mode_ == CaseMode::Fold ? foldTable[needle_[at]] : needle_[at];
        };
        std::size_t rarest = 0;
        for (std::size_t at = 1; at < length_; ++at) {
            if (rank(value(at)) < rank(value(rarest)))
                rarest = at;
        }
        std::size_t other = rarest == length_ - 1 ? 0 : length_ - 1;
        for (std::size_t at = 0; at < length_; ++at) {
            const bool otherValue = value(at) != value(rarest);
            if (otherValue &&
                (value(other) == value(rarest) || rank(value(at)) < rank(value(other))))
                other = at;
        }
        first_ = FilterByte(needle_, rarest, mode_);
        last_ = FilterByte(needle_, other, mode_);
    }

    // The needle's bytes ranked by how often the text up to start holds them, counted over
    // what was read last.
    void chooseFilterByTextBefore(std::size_t start)
    {
        constexpr std::size_t sampled = 65536;
        std::array<std::size_t, 256> counts{};
        const std::size_t from = start > sampled ? start - sampled : 0;
        for (std::size_t i = from; i < start + length_ - 1; ++i)
            ++counts[mode_ == CaseMode::Fold ? foldTable[text_[i]] : text_[i]];
        chooseFilter([&counts](Byte b) { return counts[b]; });
    }

    bool matchesAt(std::size_t start) const
    {
        compared_ += length_;
        return mode_ == CaseMode::Match ? std::memcmp(text_ + start, needle_, length_) == 0
                                        : equalFolded(text_ + start, needle_, length_);
    }

    // The whole-needle compares have cost more than a few passes over the text so far: the
    // rest is searched with the two-way method instead.
    bool overspent(std::size_t start) const
    {
        return compared_ > 4 * (start - spentFrom_) + 65536;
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
            if (overspent(start + 64)) {
                start += 64;
                return 0;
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
    FilterByte first_{nullptr, 0, CaseMode::Match};
    FilterByte last_{nullptr, 0, CaseMode::Match};
    mutable std::size_t compared_ = 0; // bytes of whole-needle compares with this filter
    std::size_t spentFrom_ = 0;        // where this filter began
};

} // namespace

std::size_t findFirst(std::string_view haystack, std::string_view needle, CaseMode mode)
{
    if (needle.empty() || needle.size() > haystack.size())
        return 0;
    clearVectorUpperHalves();
    Search search(haystack, needle, mode);
    return search.run();
}

} // namespace skrivia::text
