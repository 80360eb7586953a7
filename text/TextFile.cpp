#include "TextFile.h"

#include <string_view>
#include <type_traits>

namespace skrivia::text {
namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

// A Windows path may hold a lone surrogate, which no UTF-8 can carry; the message shows U+FFFD
// there rather than failing, since a message about a file must always be possible. A template
// so that it exists only where paths are UTF-16.
template <typename Unit> std::string utf8FromUtf16(std::basic_string_view<Unit> units)
{
    std::string out;
    out.reserve(units.size());
    const auto append = [&out](char32_t c) {
        const auto put = [&out](char32_t byte) { out.push_back(static_cast<char>(byte)); };
        if (c < 0x80) {
            put(c);
        } else if (c < 0x800) {
            put(0xC0 | (c >> 6));
            put(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            put(0xE0 | (c >> 12));
            put(0x80 | ((c >> 6) & 0x3F));
            put(0x80 | (c & 0x3F));
        } else {
            put(0xF0 | (c >> 18));
            put(0x80 | ((c >> 12) & 0x3F));
            put(0x80 | ((c >> 6) & 0x3F));
            put(0x80 | (c & 0x3F));
        }
    };
    const auto isHigh = [](char32_t u) { return u >= 0xD800 && u <= 0xDBFF; };
    const auto isLow = [](char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto unit = static_cast<char32_t>(units[i]);
        if (isHigh(unit) && i + 1 < units.size() && isLow(static_cast<char32_t>(units[i + 1]))) {
            const auto low = static_cast<char32_t>(units[++i]);
            append(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else {
            append(isHigh(unit) || isLow(unit) ? replacementCharacter : unit);
        }
    }
    return out;
}

// The native form is bytes on POSIX, shown as they are: a name that is not valid UTF-8 still
// names the file the user picked.
template <typename Char> std::string displayText(const std::basic_string<Char>& native)
{
    if constexpr (std::is_same_v<Char, char>)
        return native;
    else
        return utf8FromUtf16(std::basic_string_view<Char>(native));
}

} // namespace

std::string displayPath(const std::filesystem::path& path)
{
    return displayText(path.native());
}

FileBytes readTextFile(const std::filesystem::path& path, const LoadLimit& limit,
                       std::chrono::milliseconds idleLimit)
{
    const LoadedBytes loaded = loadTextFile(path, limit, [](std::size_t) { return std::size_t(0); }, idleLimit);
    return FileBytes{std::string(loaded.text()), loaded.exceedsLimit};
}

} // namespace skrivia::text
