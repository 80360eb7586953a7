#include "RowWrap.h"

#include <algorithm>

namespace skrivia::edit {

RowWrap::RowWrap(const LayoutMetrics& metrics) : metrics_(metrics)
{
    metrics_.tabWidth = std::max(1, metrics_.tabWidth);
    for (std::size_t byte = 0; byte < 256; ++byte) {
        metrics_.advance[byte] = std::max(0, metrics_.advance[byte]);
        blockAdvance_[byte] = metrics_.advance[byte];
    }
    blockAdvance_['\t'] = std::int64_t(std::max(0, metrics_.wrapWidth)) + 1;
}

int RowWrap::advanceFrom(int x, unsigned char byte) const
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

// The row ends after the last space before the first byte that does not fit, or at that byte.
std::size_t RowWrap::cutAt(std::string_view bytes, std::size_t firstMisfit)
{
    const std::size_t space = firstMisfit > 0 ? bytes.rfind(' ', firstMisfit - 1) : bytes.npos;
    return space != bytes.npos ? space + 1 : firstMisfit;
}

std::optional<std::size_t> RowWrap::rowLength(std::string_view text, bool lineEndsThere) const
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t count = text.size();
    const std::int64_t wrap = metrics_.wrapWidth;
    const std::int64_t tab = metrics_.tabWidth;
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
        const std::int64_t next = x + metrics_.advance[bytes[i]];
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
