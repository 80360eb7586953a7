#include "LineBreaks.h"

#include "BreakScan.h"
#include "Progress.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace skrivia::text {
namespace {

// The lone CRs and LFs of the bytes: each is a byte more once it is CR LF.
std::size_t loneBreaksIn(std::string_view bytes)
{
    std::size_t lone = 0;
    forEachBreakBlock(bytes, '\0', '\0', [&lone](std::size_t, const BreakMasks& masks) {
        lone += std::size_t(std::popcount(masks.lone));
        return true;
    });
    return lone;
}

} // namespace

// The runs between lone breaks are copied whole, and each lone break written as CR LF: at
// memory speed.
std::string convertLineBreaks(std::string_view bytes)
{
    const std::size_t lone = loneBreaksIn(bytes);
    if (lone == 0)
        return std::string(bytes); // only CR LF breaks: nothing to convert
    std::string out(bytes.size() + lone, '\0');
    char* to = out.data();
    std::size_t copied = 0; // the bytes before it are in out
    forEachBreakBlock(bytes, '\0', '\0', [&](std::size_t base, const BreakMasks& masks) {
        forEachBit(masks.lone, base, [&](std::size_t i) {
            std::memcpy(to, bytes.data() + copied, i - copied);
            to += i - copied;
            *to++ = '\r';
            *to++ = '\n';
            copied = i + 1;
        });
        return true;
    });
    std::memcpy(to, bytes.data() + copied, bytes.size() - copied);
    return out;
}

bool hasLoneLineBreak(std::string_view bytes)
{
    return !forEachBreakBlock(bytes, '\0', '\0',
                              [](std::size_t, const BreakMasks& masks) { return masks.lone == 0; });
}

// From the last block to the first, so that every byte is read before its place is written:
// the bytes after a lone break move on by the lone breaks before them.
void convertLineBreaksInPlace(char* bytes, std::size_t size, std::size_t loneBreaks,
                              const std::function<void()>& between)
{
    std::size_t read = size;               // the bytes from here on are converted
    std::size_t write = size + loneBreaks; // and written from here on
    bool lfAfter = false;                  // the first byte of the block after is an LF
    std::size_t reported = size;           // where between last ran
    for (std::size_t base = size == 0 ? 0 : (size - 1) / 64 * 64; write > read; base -= 64) {
        if (between && reported - base >= progressPiece) {
            between();
            reported = base;
        }
        const std::size_t count = std::min<std::size_t>(64, size - base);
        char block[64] = {};
        std::memcpy(block, bytes + base, count);
        const bool crBefore = base > 0 && bytes[base - 1] == '\r';
        std::uint64_t lone = breakMasksOf(block, crBefore, count == 64 && lfAfter).lone;
        if (count < 64)
            lone &= (std::uint64_t(1) << count) - 1;
        lfAfter = block[0] == '\n';
        for (; lone != 0; lone &= ~(std::uint64_t(1) << (63 - std::countl_zero(lone)))) {
            const std::size_t at = base + std::size_t(63 - std::countl_zero(lone));
            const std::size_t run = read - (at + 1);
            write -= run;
            std::memmove(bytes + write, bytes + at + 1, run);
            write -= 2;
            bytes[write] = '\r';
            bytes[write + 1] = '\n';
            read = at;
        }
        if (base == 0)
            break;
    }
    assert(write == read);
}

std::string_view withCrLfBreaks(std::string_view bytes, std::string& converted)
{
    if (!hasLoneLineBreak(bytes))
        return bytes;
    converted = convertLineBreaks(bytes);
    return converted;
}

} // namespace skrivia::text
