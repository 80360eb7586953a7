// The code page both ways: any byte string decodes and encodes back to itself, and any UTF-16
// text encodes exactly when every unit has a byte, to bytes that decode back to it.
#include "FuzzCheck.h"
#include "text/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

namespace cp1252 = skrivia::text::cp1252;

void checkEveryByteValue()
{
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        require(cp1252::fromUnicode(cp1252::toUnicode(byte)) == byte,
                "every byte value maps to a code unit and back");
    }
}

void checkBytes(std::string_view bytes)
{
    const std::u16string units = cp1252::decode(bytes);
    require(units.size() == bytes.size(), "one code unit per byte");
    const std::optional<std::string> encoded = cp1252::encode(units);
    require(encoded.has_value(), "decoded bytes can always be encoded");
    require(*encoded == bytes, "bytes to Unicode to bytes is the identity");
    require(cp1252::encodeReplacing(units) == bytes, "nothing decoded needs a replacement");
}

// The same input read as UTF-16 code units, surrogates and unassigned values included.
void checkUnits(std::u16string_view units)
{
    bool allHeld = true;
    for (const char16_t u : units)
        allHeld = allHeld && cp1252::fromUnicode(u).has_value();
    const std::optional<std::string> encoded = cp1252::encode(units);
    require(encoded.has_value() == allHeld, "a text encodes exactly when every unit has a byte");
    if (encoded) {
        require(cp1252::decode(*encoded) == units, "an encoded text decodes back to itself");
        require(cp1252::encodeReplacing(units) == *encoded,
                "replacing changes nothing in a text that can be held");
    }
    require(cp1252::encodeReplacing(units).size() <= units.size(),
            "at most one byte per code unit");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    checkEveryByteValue();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkBytes(std::string_view(reinterpret_cast<const char*>(data), size));

    std::u16string units(size / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    checkUnits(units);
    return 0;
}
