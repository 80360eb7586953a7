#include "TextShape.h"

#include <algorithm>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace skrivia::text {
namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';

struct Counts {
    std::size_t crs = 0;
    std::size_t lfs = 0;
    std::size_t pairs = 0; // LFs with a CR before them
};

void countByte(const char* at, Counts& counts)
{
    counts.crs += at[0] == CR;
    counts.lfs += at[0] == LF;
    counts.pairs += at[0] == LF && at[-1] == CR;
}

#if defined(__SSE2__) || defined(_M_X64)
std::size_t sumOfBytes(__m128i counts)
{
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    return std::size_t(_mm_cvtsi128_si32(sums)) + std::size_t(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
}

// Sixteen bytes at a time, each beside the byte before it; the byte counters are emptied before
// they can overflow. Gives where it stopped.
std::size_t countBlocks(const char* bytes, std::size_t from, std::size_t to, Counts& counts)
{
    const __m128i cr = _mm_set1_epi8(CR);
    const __m128i lf = _mm_set1_epi8(LF);
    std::size_t at = from;
    while (to - at >= 16) {
        __m128i crs = _mm_setzero_si128();
        __m128i lfs = _mm_setzero_si128();
        __m128i pairs = _mm_setzero_si128();
        for (int round = 0; round < 255 && to - at >= 16; ++round, at += 16) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at - 1));
            const __m128i isLf = _mm_cmpeq_epi8(here, lf);
            crs = _mm_sub_epi8(crs, _mm_cmpeq_epi8(here, cr));
            lfs = _mm_sub_epi8(lfs, isLf);
            pairs = _mm_sub_epi8(pairs, _mm_and_si128(isLf, _mm_cmpeq_epi8(before, cr)));
        }
        counts.crs += sumOfBytes(crs);
        counts.lfs += sumOfBytes(lfs);
        counts.pairs += sumOfBytes(pairs);
    }
    return at;
}
#else
std::size_t countBlocks(const char*, std::size_t from, std::size_t, Counts&)
{
    return from;
}
#endif

} // namespace

void BreakCounter::add(std::string_view piece)
{
    if (piece.empty())
        return;
    Counts counts;
    const char* const bytes = piece.data();
    counts.crs += bytes[0] == CR;
    counts.lfs += bytes[0] == LF;
    counts.pairs += bytes[0] == LF && crCarried_;
    for (std::size_t at = countBlocks(bytes, 1, piece.size(), counts); at < piece.size(); ++at)
        countByte(bytes + at, counts);
    bytes_ += piece.size();
    crs_ += counts.crs;
    lfs_ += counts.lfs;
    pairs_ += counts.pairs;
    crCarried_ = piece.back() == CR;
}

// Every CR LF takes one CR and one LF; every other CR or LF stands alone.
TextShape BreakCounter::shape() const
{
    return {bytes_, pairs_, (crs_ - pairs_) + (lfs_ - pairs_)};
}

namespace {

constexpr std::size_t sampleCount = 16;
constexpr std::size_t sampleBytes = 16 * 1024;
// Below this a file is read as a whole before anything is decided: its read costs less than
// the samples would save.
constexpr std::size_t sampledFrom = 4 * 1024 * 1024;

std::size_t scaled(std::size_t count, std::size_t sampled, std::size_t size)
{
    return std::size_t(double(count) / double(sampled) * double(size));
}

} // namespace

TextShape estimatedShape(std::size_t size, const ReadAt& readAt)
{
    if (size < sampledFrom)
        return {size, 0, 0};
    std::vector<char> sample(sampleBytes);
    TextShape sampled;
    for (std::size_t i = 0; i < sampleCount; ++i) {
        // From the first bytes to the last, evenly spaced; each counted on its own, since the
        // samples are not neighbours.
        const std::size_t offset = (size - sampleBytes) / (sampleCount - 1) * i;
        // An LF first or a CR last may be half of a CR LF whose other half lies outside the
        // sample: left out rather than counted alone, as a page of CR LF lines would be.
        std::string_view bytes(sample.data(), readAt(offset, sample.data(), sampleBytes));
        if (offset > 0 && bytes.starts_with('\n'))
            bytes.remove_prefix(1);
        if (bytes.ends_with('\r'))
            bytes.remove_suffix(1);
        BreakCounter counter;
        counter.add(bytes);
        const TextShape found = counter.shape();
        sampled.bytes += found.bytes;
        sampled.crLfBreaks += found.crLfBreaks;
        sampled.loneBreaks += found.loneBreaks;
    }
    if (sampled.bytes == 0)
        return {size, 0, 0};
    return {size, scaled(sampled.crLfBreaks, sampled.bytes, size),
            scaled(sampled.loneBreaks, sampled.bytes, size)};
}

} // namespace skrivia::text
