#include "LineBreaks.h"

#include "BreakBits.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace skrivia::text {
namespace {

constexpr unsigned char CR = '\r';
constexpr unsigned char LF = '\n';

// Walks the bytes once, calling emit(byte) for each output byte. Shared by the sizing pass
// and the copying pass so that the two can never disagree.
template <typename Emit>
void walk(std::string_view bytes, const LeadByteTable& leadBytes, Emit&& emit)
{
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (leadBytes[b] && i + 1 < n) {
            emit(b);
            emit(static_cast<unsigned char>(bytes[++i]));
        } else if (b == CR || b == LF) {
            if (b == CR && i + 1 < n && static_cast<unsigned char>(bytes[i + 1]) == LF)
                ++i;
            emit(CR);
            emit(LF);
        } else {
            emit(b);
        }
    }
}

// Calls atBreakByte(i) for each CR and LF in the bytes, in order, sixty-four bytes at a time.
template <typename AtBreakByte>
void forEachBreakByte(std::string_view bytes, AtBreakByte atBreakByte)
{
    const auto visit = [&](const char* block, std::size_t base) {
        const BreakBits bits = breakBitsOf(block);
        for (std::uint64_t found = bits.cr | bits.lf; found != 0; found &= found - 1)
            atBreakByte(base + std::size_t(std::countr_zero(found)));
    };
    std::size_t base = 0;
    for (; bytes.size() - base >= 64; base += 64)
        visit(bytes.data() + base, base);
    char last[64] = {}; // the last bytes padded with NULs, which are neither CR nor LF
    bytes.copy(last, bytes.size() - base, base);
    visit(last, base);
}

// A single-byte code page: the runs between breaks are copied whole, and each break written as
// CR LF. The same output as walk, at memory speed.
std::string convertSingleByte(std::string_view bytes)
{
    const std::size_t n = bytes.size();
    const auto crLfAt = [&](std::size_t i) {
        return bytes[i] == '\r' && i + 1 < n && bytes[i + 1] == '\n';
    };
    std::size_t size = n;
    forEachBreakByte(bytes, [&](std::size_t i) {
        if (bytes[i] == '\r' ? !crLfAt(i) : i == 0 || bytes[i - 1] != '\r')
            ++size; // a lone CR or LF becomes two bytes
    });
    if (size == n)
        return std::string(bytes); // only CR LF breaks: nothing to convert
    std::string out(size, '\0');
    char* to = out.data();
    std::size_t copied = 0; // the bytes before it are in out
    forEachBreakByte(bytes, [&](std::size_t i) {
        if (i < copied)
            return; // the LF of a CR LF already written
        std::memcpy(to, bytes.data() + copied, i - copied);
        to += i - copied;
        *to++ = '\r';
        *to++ = '\n';
        copied = i + (crLfAt(i) ? 2 : 1);
    });
    std::memcpy(to, bytes.data() + copied, n - copied);
    return out;
}

} // namespace

std::string convertLineBreaks(std::string_view bytes, const LeadByteTable& leadBytes)
{
    if (leadBytes == noLeadBytes)
        return convertSingleByte(bytes);
    std::size_t size = 0;
    walk(bytes, leadBytes, [&size](unsigned char) { ++size; });
    if (size == bytes.size())
        return std::string(bytes); // only CR LF breaks: nothing to convert

    std::string out(size, '\0');
    char* to = out.data();
    walk(bytes, leadBytes, [&to](unsigned char b) { *to++ = static_cast<char>(b); });
    return out;
}

// Every LF must follow a CR and every CR lead an LF; memchr finds both at memory speed.
bool hasLoneLineBreak(std::string_view bytes)
{
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    for (const char* at = begin; (at = static_cast<const char*>(std::memchr(at, LF, std::size_t(end - at))));
         ++at) {
        if (at == begin || static_cast<unsigned char>(at[-1]) != CR)
            return true;
    }
    for (const char* at = begin; (at = static_cast<const char*>(std::memchr(at, CR, std::size_t(end - at))));
         ++at) {
        if (at + 1 == end || static_cast<unsigned char>(at[1]) != LF)
            return true;
    }
    return false;
}

std::string_view withCrLfBreaks(std::string_view bytes, std::string& converted)
{
    if (!hasLoneLineBreak(bytes))
        return bytes;
    converted = convertLineBreaks(bytes);
    return converted;
}

} // namespace skrivia::text
