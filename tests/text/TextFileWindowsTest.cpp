// Reading what only Windows has: a path in UTF-16, shown in a message as UTF-8.
#include "text/TextFile.h"

#include <gtest/gtest.h>

#include <string>

namespace skrivia::text {
namespace {

// A Windows path is UTF-16 and may hold a surrogate without its partner, which no UTF-8 can
// carry; the message shows U+FFFD there.
TEST(WindowsDisplayPath, IsThePathInUtf8)
{
    const struct {
        std::wstring path;
        std::string shown;
    } cases[] = {
        {L"C:\\plain.txt", "C:\\plain.txt"},
        {L"C:\\m\u00e5nad\\\u00e4pple \u00f6l.txt", "C:\\m\xc3\xa5nad\\\xc3\xa4pple \xc3\xb6l.txt"},
        {L"\u20ac \u4e2d", "\xe2\x82\xac \xe4\xb8\xad"},
        {L"\U0001F600.txt", "\xf0\x9f\x98\x80.txt"},
        {std::wstring(L"a") + wchar_t(0xD800) + L"b", "a\xef\xbf\xbd"
                                                      "b"},
        {std::wstring(L"a") + wchar_t(0xDC00), "a\xef\xbf\xbd"},
        {std::wstring(1, wchar_t(0xDC00)) + wchar_t(0xD800), "\xef\xbf\xbd\xef\xbf\xbd"},
        {L"%s %n <b>", "%s %n <b>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayPath(c.path), c.shown);
}

} // namespace
} // namespace skrivia::text
