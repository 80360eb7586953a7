#include "LineStarts.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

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

// Which of 64 bytes are CR and which are LF, one bit a byte.
struct BreakBits {
    std::uint64_t cr = 0;
    std::uint64_t lf = 0;
};

#if defined(__SSE2__) || defined(_M_X64)
BreakBits breakBitsOf(const char* block)
{
    const __m128i cr = _mm_set1_epi8(CR);
    const __m128i lf = _mm_set1_epi8(LF);
    BreakBits bits;
    for (int part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
        const auto shift = 16 * part;
        bits.cr |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)))) << shift;
        bits.lf |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)))) << shift;
    }
    return bits;
}
#else
BreakBits breakBitsOf(const char* block)
{
    BreakBits bits;
    for (int at = 0; at < 64; ++at) {
        bits.cr |= std::uint64_t(block[at] == CR) << at;
        bits.lf |= std::uint64_t(block[at] == LF) << at;
    }
    return bits;
}
#endif

} // namespace

// Sixty-four bytes at a time: their CRs and LFs as bits, a CR LF where an LF's bit meets the bit
// of a CR shifted on by one. A page of short lines costs no call per line, as memchr would.
LineStarts scanLineStarts(std::string_view text)
{
    LineStarts found;
    SplitVector<ByteOffset>& starts = found.starts;
    std::span<ByteOffset> room = starts.roomAtEnd(expectedLines(text));
    std::size_t filled = 0;
    const auto put = [&](ByteOffset start) {
        if (filled == room.size()) {
            starts.appended(filled);
            room = starts.roomAtEnd(starts.size() / 2 + 16);
            filled = 0;
        }
        room[filled++] = start;
    };
    put(0);
    std::uint64_t alone = 0;     // an LF without a CR before it, or a CR without an LF after it
    std::uint64_t crCarried = 0; // the byte before the block is a CR
    const auto scan = [&](const char* block, std::size_t base) {
        const BreakBits bits = breakBitsOf(block);
        const std::uint64_t crBefore = (bits.cr << 1) | crCarried;
        // The last byte's CR is matched against the next block's first byte.
        const std::uint64_t lfAfter = (bits.lf >> 1) | (std::uint64_t(1) << 63);
        alone |= (bits.lf & ~crBefore) | (bits.cr & ~lfAfter) | (crCarried & ~bits.lf);
        crCarried = bits.cr >> 63;
        for (std::uint64_t breaks = bits.lf & crBefore; breaks != 0; breaks &= breaks - 1)
            put(ByteOffset(base + std::size_t(std::countr_zero(breaks)) + 1));
    };
    std::size_t base = 0;
    for (; text.size() - base >= 64; base += 64)
        scan(text.data() + base, base);
    // The last bytes padded with NULs, which are neither CR nor LF.
    char last[64] = {};
    text.copy(last, text.size() - base, base);
    scan(last, base);
    starts.appended(filled);
    found.onlyCrLf = alone == 0; // the padding ends the text: a CR before it stands alone
    return found;
}

} // namespace skrivia::edit
