#include "TextFile.h"

#include "Utf16.h"

#include <string_view>
#include <type_traits>

namespace skrivia::text {
namespace {

// The native form is bytes on POSIX, shown as they are: a name that is not valid UTF-8 still
// names the file the user picked.
template <typename Char> std::string displayText(const std::basic_string<Char>& native)
{
    if constexpr (std::is_same_v<Char, char>)
        return native;
    else
        return utf8FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(native.data()), native.size()));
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
