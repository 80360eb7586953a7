#include "LineBreaks.h"

#include <cstddef>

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

} // namespace skrivia::text
