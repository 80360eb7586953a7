#include "LineStarts.h"

#include "text/BreakBits.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <future>
#include <system_error>

namespace skrivia::edit {
namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr std::size_t sampleBytes = 64 * 1024;

// Room for the starts, from the lines in the text's first bytes and a quarter more: the index
// is then grown once at most rather than copied again and again while it is filled.
std::size_t expectedLines(std::string_view text)
{
    const std::string_view sample = text.substr(0, sampleBytes);
    const auto inSample = static_cast<std::size_t>(std::count(sample.begin(), sample.end(), LF));
    const double perByte = sample.empty() ? 0.0 : double(inSample) / double(sample.size());
    return std::size_t(perByte * double(text.size()) * 1.25) + 16;
}

// What a scan of one stretch of the text found.
struct StretchScan {
    SplitVector<ByteOffset> starts;
    bool alone = false; // an LF without a CR before it, or a CR without an LF after it
};

// Sixty-four bytes at a time: their CRs and LFs as bits, a CR LF where an LF's bit meets the bit
// of a CR shifted on by one. A page of short lines costs no call per line, as memchr would.
// The stretch [from, to) starts on a block; it is the text's end or ends on one. Its starts are
// given room for the lines expected; the text's first line start, 0, leads the first stretch's.
StretchScan scanStretch(std::string_view text, std::size_t from, std::size_t to,
                        std::size_t expected)
{
    StretchScan found;
    SplitVector<ByteOffset>& starts = found.starts;
    std::span<ByteOffset> room = starts.roomAtEnd(expected);
    std::size_t filled = 0;
    const auto put = [&](ByteOffset start) {
        if (filled == room.size()) {
            starts.appended(filled);
            room = starts.roomAtEnd(starts.size() / 2 + 16);
            filled = 0;
        }
        room[filled++] = start;
    };
    if (from == 0)
        put(0);
    std::uint64_t alone = 0;
    std::uint64_t crCarried = from > 0 && text[from - 1] == CR ? 1 : 0; // the byte before the block
    const auto scan = [&](const char* block, std::size_t base) {
        const text::BreakBits bits = text::breakBitsOf(block);
        const std::uint64_t crBefore = (bits.cr << 1) | crCarried;
        // The last byte's CR is matched against the next block's first byte.
        const std::uint64_t lfAfter = (bits.lf >> 1) | (std::uint64_t(1) << 63);
        alone |= (bits.lf & ~crBefore) | (bits.cr & ~lfAfter) | (crCarried & ~bits.lf);
        crCarried = bits.cr >> 63;
        for (std::uint64_t breaks = bits.lf & crBefore; breaks != 0; breaks &= breaks - 1)
            put(ByteOffset(base + std::size_t(std::countr_zero(breaks)) + 1));
    };
    std::size_t base = from;
    for (; to - base >= 64; base += 64)
        scan(text.data() + base, base);
    if (to == text.size()) {
        // The last bytes padded with NULs, which are neither CR nor LF: a CR before the
        // padding stands alone.
        char last[64] = {};
        text.copy(last, to - base, base);
        scan(last, base);
    }
    starts.appended(filled);
    found.alone = alone != 0;
    return found;
}

// Below this a second thread costs more than it saves.
constexpr std::size_t splitFrom = 8 * 1024 * 1024;

} // namespace

// A large text is scanned in two halves at once, the second on a thread of its own. The first
// half's starts are given room for the whole text's, so the second's join them without a copy
// of the first.
LineStarts scanLineStarts(std::string_view text)
{
    const std::size_t half = text.size() >= splitFrom ? text.size() / 2 / 64 * 64 : text.size();
    std::future<StretchScan> second;
    if (half < text.size()) {
        try {
            second = std::async(std::launch::async, [text, half] {
                return scanStretch(text, half, text.size(), expectedLines(text.substr(half)));
            });
        } catch (const std::system_error&) {
            // No thread to be had: one scan does it all.
        }
    }
    StretchScan first =
        scanStretch(text, 0, second.valid() ? half : text.size(), expectedLines(text));
    LineStarts found{std::move(first.starts), !first.alone};
    if (second.valid()) {
        const StretchScan rest = second.get();
        found.starts.insert(found.starts.size(), rest.starts.before());
        found.starts.insert(found.starts.size(), rest.starts.after());
        found.onlyCrLf = found.onlyCrLf && !rest.alone;
    }
    return found;
}

} // namespace skrivia::edit
