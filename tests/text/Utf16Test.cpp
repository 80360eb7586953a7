// UTF-8 and UTF-16 both ways: whole characters, the ones beyond the Basic Multilingual Plane as
// surrogate pairs, and what cannot be carried as U+FFFD.
#include "text/Utf16.h"
#include "text/InputText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace skrivia::text;

TEST(Utf16, ConvertsBothWaysAndReplacesWhatCannotBeCarried)
{
    const struct {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"ASCII", "abc", u"abc"},
        {"two, three and four bytes", "\xC3\xA5\xE2\x82\xAC\xF0\x9F\x98\x80",
         u"\u00E5\u20AC\U0001F600"},
        {"an empty text", "", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf16FromUtf8(c.utf8), c.utf16);
        EXPECT_EQ(utf8FromUtf16(c.utf16), c.utf8);
    }
    EXPECT_EQ(utf16FromUtf8("a\xFF"
                            "b"),
              u"a\uFFFDb");                                          // no lead byte
    EXPECT_EQ(utf16FromUtf8("\xE2\x82"), u"\uFFFD\uFFFD");           // cut short
    EXPECT_EQ(utf16FromUtf8("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD"); // an encoded surrogate
    EXPECT_EQ(utf8FromUtf16(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
}

// Typed, pasted or dropped text: every break as CR LF, what the code page cannot hold as one
// "?" per character.
TEST(InputText, BreaksBecomeCrLfAndForeignCharactersQuestionMarks)
{
    const struct {
        std::u16string input;
        std::string bytes;
    } cases[] = {
        {u"a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd"},
        {u"a\u2028b\u2029c", "a\r\nb\r\nc"},
        {u"r\u00E4v\u20AC", "r\xE4v\x80"},
        {u"\u4E2D\U0001F600x", "??x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bytesFromInput(c.input), c.bytes);
}

} // namespace
