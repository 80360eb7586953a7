#include "RowWrap.h"

#include <algorithm>
#include <bit>

namespace skrivia::edit {

RowWrap::RowWrap(const LayoutMetrics& metrics) : metrics_(metrics)
{
    metrics_.tabWidth = std::max(Subpixels(1), metrics_.tabWidth);
    for (std::size_t byte = 0; byte < 256; ++byte) {
        metrics_.advance[byte] = std::max(Subpixels(0), metrics_.advance[byte]);
        blockAdvance_[byte] = metrics_.advance[byte].count();
    }
    blockAdvance_['\t'] = std::int64_t(std::max(0, metrics_.wrapWidth.count())) + 1;
}

Subpixels RowWrap::advanceFrom(Subpixels x, unsigned char byte) const
{
    return byte == '\t' ? (x / metrics_.tabWidth + 1) * metrics_.tabWidth
                        : x + metrics_.advance[byte];
}

std::size_t RowWrap::tabRun(const unsigned char* bytes, std::size_t count) const
{
    std::size_t run = 0;
    while (run < count && bytes[run] == '\t')
        ++run;
    return run;
}

namespace {

constexpr std::uint64_t eachByte(unsigned char byte)
{
    return 0x0101010101010101ULL * byte;
}

// The eight bytes at bytes as one word, the first in its lowest byte.
std::uint64_t wordAt(const unsigned char* bytes)
{
    std::uint64_t word = 0;
    for (int k = 7; k >= 0; --k)
        word = word << 8 | bytes[k];
    return word;
}

// A word with the top bit of each byte that equals byte set, and no other bit: exact for every
// byte, with no borrow from one into the next.
std::uint64_t bytesEqual(std::uint64_t word, unsigned char byte)
{
    const std::uint64_t x = word ^ eachByte(byte);
    const std::uint64_t low7 = eachByte(0x7F);
    return ~(((x & low7) + low7) | x | low7);
}

} // namespace

// The row ends after the last space before the first byte that does not fit, or at that byte.
// The space is looked for a word at a time, since the row's last word may be a long one.
std::size_t RowWrap::cutAt(std::string_view text, std::size_t firstMisfit)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t end = firstMisfit;
    for (; end >= 8; end -= 8) {
        if (const std::uint64_t spaces = bytesEqual(wordAt(bytes + end - 8), ' '))
            return end - 8 + std::size_t(63 - std::countl_zero(spaces)) / 8 + 1;
    }
    while (end > 0) {
        if (bytes[--end] == ' ')
            return end + 1;
    }
    return firstMisfit;
}

std::optional<std::size_t> RowWrap::rowLength(std::string_view text, bool lineEndsThere) const
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t count = text.size();
    const std::int64_t wrap = metrics_.wrapWidth.count();
    const std::int64_t tab = metrics_.tabWidth.count();
    std::size_t i = 0;
    std::int64_t x = 0;
    while (i < count) {
        // No advance is negative: eight bytes that fit together each fit.
        for (; count - i >= 8; i += 8) {
            const unsigned char* at = bytes + i;
            const std::int64_t block = blockAdvance_[at[0]] + blockAdvance_[at[1]] +
                                       blockAdvance_[at[2]] + blockAdvance_[at[3]] +
                                       blockAdvance_[at[4]] + blockAdvance_[at[5]] +
                                       blockAdvance_[at[6]] + blockAdvance_[at[7]];
            if (x + block > wrap)
                break;
            x += block;
        }
        if (i == count)
            break;
        // Eight bytes without a TAB that do not fit together: the first misfit is where their
        // running sum first passes the width, counted without a branch a byte. The row's first
        // byte is its own even where it does not fit.
        if (count - i >= 8 && bytesEqual(wordAt(bytes + i), '\t') == 0) {
            std::int64_t sum = x;
            std::size_t fit = 0;
            for (std::size_t k = 0; k < 8; ++k) {
                sum += metrics_.advance[bytes[i + k]].count();
                fit += sum <= wrap ? 1 : 0;
            }
            return cutAt(text, std::max<std::size_t>(i + fit, 1));
        }
        if (bytes[i] == '\t') {
            // k TABs from here end at the k-th stop after the one at or before x.
            const std::int64_t stop = x / tab;
            std::int64_t fit = std::max<std::int64_t>(0, wrap / tab - stop);
            if (i == 0)
                fit = std::max<std::int64_t>(fit, 1);
            const std::size_t taken = tabRun(bytes + i, std::min(count - i, std::size_t(fit)));
            x = (stop + std::int64_t(taken)) * tab;
            i += taken;
            if (i < count && taken == std::size_t(fit) && bytes[i] == '\t')
                return cutAt(text, i);
            continue;
        }
        const std::int64_t next = x + metrics_.advance[bytes[i]].count();
        if (next > wrap && i > 0)
            return cutAt(text, i);
        x = next;
        ++i;
    }
    if (lineEndsThere)
        return count;
    return std::nullopt;
}

} // namespace skrivia::edit
