// The load conversion against a byte-at-a-time reference: only CR LF breaks come out, a text
// that has only CR LF breaks comes back unchanged.
#include "FuzzCheck.h"
#include "text/LineBreaks.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using skrivia::text::convertLineBreaks;

constexpr char CR = '\r';
constexpr char LF = '\n';

// Written without the real one's two passes: one byte at a time, straight into the output.
std::string referenceConversion(std::string_view bytes)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == CR && i + 1 < bytes.size() && bytes[i + 1] == LF) {
            out += "\r\n";
            ++i;
        } else if (c == CR || c == LF) {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

// Every CR is followed by LF and every LF follows a CR.
bool onlyCrLfBreaks(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == CR && (i + 1 == bytes.size() || bytes[i + 1] != LF))
            return false;
        if (bytes[i] == LF && (i == 0 || bytes[i - 1] != CR))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::string converted = convertLineBreaks(bytes);
    require(onlyCrLfBreaks(converted), "the conversion leaves only CR LF breaks");
    require(converted == referenceConversion(bytes), "the conversion agrees with the reference");
    if (onlyCrLfBreaks(bytes))
        require(converted == bytes, "a text with only CR LF breaks comes back unchanged");
    require(convertLineBreaks(converted) == converted, "a converted text converts to itself");
    return 0;
}
