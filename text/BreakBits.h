#pragma once
// Which of 64 bytes are CR and which are LF, one bit a byte (bit i for byte i). Scans for line
// breaks take the text sixty-four bytes at a time through this, rather than a call per break.
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace skrivia::text {

struct BreakBits {
    std::uint64_t cr = 0;
    std::uint64_t lf = 0;
};

inline BreakBits breakBitsOf(const char* block)
{
    BreakBits bits;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (int part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
        const auto shift = 16 * part;
        bits.cr |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)))) << shift;
        bits.lf |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)))) << shift;
    }
#else
    for (int at = 0; at < 64; ++at) {
        bits.cr |= std::uint64_t(block[at] == '\r') << at;
        bits.lf |= std::uint64_t(block[at] == '\n') << at;
    }
#endif
    return bits;
}

} // namespace skrivia::text
