#include "LineStarts.h"

#include "text/BreakScan.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <future>
#include <system_error>

namespace skrivia::edit {
namespace {

constexpr std::size_t sampleBytes = 64 * 1024;

std::size_t expectedLines(std::string_view text)
{
    return expectedLineStarts(text.substr(0, sampleBytes), text.size());
}

// What a scan of one stretch of the text found.
struct StretchScan {
    LineIndex::Builder starts;
    std::size_t loneBreaks = 0;
};

// How far a scan goes between two calls of its between: 16 MB, a multiple of a block.
constexpr std::size_t bytesBetween = std::size_t(16) << 20;

// The starts of the stretch [from, to), given room for the lines expected; the text's first
// line start, 0, leads the first stretch's. A CR LF across the stretch's end is the next one's.
// With between, it goes in pieces of bytesBetween, each ended as a stretch is, and calls it
// after each but the last; the loop over the blocks stays as it is without.
StretchScan scanStretch(std::string_view text, std::size_t from, std::size_t to,
                        std::size_t expected, const std::function<void()>& between = {})
{
    StretchScan found{LineIndex::Builder(to - from, expected), 0};
    if (from == 0)
        found.starts.add(ByteOffset());
    for (std::size_t at = from; at < to;) {
        const std::size_t end = between ? std::min(to, at + bytesBetween) : to;
        found.loneBreaks += addLineStarts(text, at, end, found.starts);
        at = end;
        if (at < to)
            between();
    }
    return found;
}

// Below this a second thread costs more than it saves.
constexpr std::size_t splitFrom = 8 * 1024 * 1024;

} // namespace

// From the lines in the sample and a quarter more: the index is then grown once at most rather
// than copied again and again while it is filled.
std::size_t expectedLineStarts(std::string_view sample, std::size_t bytes)
{
    const auto inSample = static_cast<std::size_t>(std::count(sample.begin(), sample.end(), '\n'));
    const double perByte = sample.empty() ? 0.0 : double(inSample) / double(sample.size());
    return std::size_t(perByte * double(bytes) * 1.25) + 16;
}

std::size_t addLineStarts(std::string_view text, std::size_t from, std::size_t to,
                          LineIndex::Builder& starts)
{
    std::size_t lone = 0;
    const char before = from > 0 ? text[from - 1] : '\0';
    const char after = to < text.size() ? text[to] : '\0';
    text::forEachBreakBlock(text.substr(from, to - from), before, after,
                            [&](std::size_t base, const text::BreakMasks& masks) {
                                // Rare, and without a popcount instruction in the build a count
                                // is a call.
                                if (masks.lone != 0)
                                    lone += std::size_t(std::popcount(masks.lone));
                                text::forEachBit(masks.crLf, from + base,
                                                 [&](std::size_t lf) { starts.add(ByteOffset(lf + 1)); });
                                return true;
                            });
    return lone;
}

// A large text is scanned in two halves at once, the second on a thread of its own; the index
// takes the second half's blocks after the first's. Should between raise, the second half's
// thread is waited for as the scan is left: it reads the text, which outlives the scan.
LineStarts scanLineStarts(std::string_view text, const std::function<void()>& between)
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
    const std::size_t firstEnd = second.valid() ? half : text.size();
    StretchScan first =
        scanStretch(text, 0, firstEnd, expectedLines(text.substr(0, firstEnd)), between);
    if (!second.valid())
        return {LineIndex(std::move(first.starts)), first.loneBreaks};
    StretchScan rest = second.get();
    return {LineIndex(std::move(first.starts), std::move(rest.starts)),
            first.loneBreaks + rest.loneBreaks};
}

} // namespace skrivia::edit
