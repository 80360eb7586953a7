#include "LineBreaks.h"

#include <cstddef>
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

} // namespace

std::string convertLineBreaks(std::string_view bytes, const LeadByteTable& leadBytes)
{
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
