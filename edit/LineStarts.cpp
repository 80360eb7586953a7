#include "LineStarts.h"

#include <algorithm>
#include <cstring>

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

// How often the byte occurs. std::count widens every lane to 64 bits; byte-wide counters, each
// emptied before it can overflow, let the compiler compare and add sixteen bytes or more at once.
std::size_t occurrences(const char* from, const char* end, char byte)
{
    constexpr std::size_t lanes = 32;
    constexpr std::size_t stretch = 255 * lanes; // each lane meets at most 255 bytes of it
    std::size_t total = 0;
    while (std::size_t(end - from) >= lanes) {
        unsigned char counts[lanes] = {};
        const std::size_t whole = std::min(std::size_t(end - from), stretch) / lanes * lanes;
        for (std::size_t at = 0; at < whole; at += lanes) {
            for (std::size_t lane = 0; lane < lanes; ++lane)
                counts[lane] = static_cast<unsigned char>(counts[lane] + (from[at + lane] == byte));
        }
        for (const unsigned char count : counts)
            total += count;
        from += whole;
    }
    return total + std::size_t(std::count(from, end, byte));
}

} // namespace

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
    // memchr for the LF, the rarer byte; every LF must have its CR before it.
    std::size_t breaks = 0;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* at = begin; at < end; ++at) {
        at = static_cast<const char*>(std::memchr(at, LF, std::size_t(end - at)));
        if (!at)
            break;
        if (at == begin || at[-1] != CR) {
            found.onlyCrLf = false;
            continue;
        }
        put(ByteOffset(at - begin + 1));
        ++breaks;
    }
    starts.appended(filled);
    // Each CR LF found holds a CR of its own: any CR more stands alone.
    if (found.onlyCrLf && occurrences(begin, end, CR) != breaks)
        found.onlyCrLf = false;
    return found;
}

} // namespace skrivia::edit
