// Texts between UTF-8 (descriptions, messages, what a dialog was given) and the code page the
// components hold: each character the code page has becomes its byte, every other one "?" or,
// for the exact form, nothing; malformed UTF-8 is never taken for a character it is not.
#include "CodePageText.h"
#include "MemoSearch.h"
#include "MessageDlg.h"
#include "TFindDialog.h"
#include "TMemo.h"

#include <gtest/gtest.h>

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// The code page's bytes and UTF-8 do not pass for each other: the edit area takes no UTF-8, a
// message and a search no bytes, unless one of the conversions is called.
static_assert(!std::is_convertible_v<Utf8Text, std::string_view>);
static_assert(!std::is_convertible_v<std::string, Utf8Text>);
static_assert(!std::is_convertible_v<std::string_view, Utf8Text>);
static_assert(!std::is_constructible_v<std::string, Utf8Text>);

template <typename Text>
concept MemoTakes = requires(TMemo& memo, const Text& text) { memo.setSelText(text); };
template <typename Text> concept MessageTakes = requires(const Text& text) { MessageDlg(text); };
template <typename Text>
concept SearchTakes = requires(const TMemo& memo, const Text& text) { findInMemo(memo, text, true); };
template <typename Text>
concept FindDialogTakes = requires(TFindDialog& dialog, const Text& text) { dialog.setFindText(text); };
template <typename Text> concept JoinsUtf8 = requires(const Utf8Text& utf8, const Text& text) {
    { utf8 + text } -> std::same_as<Utf8Text>;
};

static_assert(MemoTakes<std::string> && !MemoTakes<Utf8Text>);
static_assert(MessageTakes<Utf8Text> && !MessageTakes<std::string> && !MessageTakes<std::string_view>);
static_assert(SearchTakes<Utf8Text> && !SearchTakes<std::string>);
static_assert(FindDialogTakes<Utf8Text> && !FindDialogTakes<std::string>);
static_assert(JoinsUtf8<char[4]> && !JoinsUtf8<std::string> && !JoinsUtf8<std::string_view>);

namespace {

TEST(CodePageText, Utf8BecomesTheCodePagesBytes)
{
    const struct {
        const char* name;
        std::string utf8;
        std::string bytes;
        bool exact; // the code page holds every character
    } cases[] = {
        {"ASCII", "Skrivia v2.00", "Skrivia v2.00", true},
        {"empty", "", "", true},
        {"Swedish", "\xC3\x96ppna s\xC3\xB6k h\xC3\xA4r \xC3\xA5", "\xD6ppna s\xF6k h\xE4r \xE5", true},
        {"euro and quotes", "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D", "\x80 \x93x\x94", true},
        {"undefined byte's code point", "\xC2\x81", "\x81", true},
        {"CR LF and NUL", std::string("a\r\n\0b", 5), std::string("a\r\n\0b", 5), true},
        {"outside the code page", "a\xE4\xB8\xAD" "b", "a?b", false},
        {"outside the plane: one character", "x\xF0\x9F\x98\x80y", "x?y", false},
        {"lone continuation byte", "a\x80" "b", "a?b", false},
        {"cut sequence at the end", "a\xC3", "a?", false},
        {"cut sequence before ASCII", "\xE2\x82" "A", "??A", false},
        {"overlong slash", "\xC0\xAF", "??", false},
        {"overlong in three bytes", "\xE0\x80\xAF", "???", false},
        {"surrogate written out", "\xED\xA0\x80", "???", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(codePageFromUtf8(Utf8Text(c.utf8)), c.bytes);
        const std::optional<std::string> exact = exactCodePageFromUtf8(Utf8Text(c.utf8));
        EXPECT_EQ(exact.has_value(), c.exact);
        if (c.exact) {
            EXPECT_EQ(*exact, c.bytes);
        }
    }
}

TEST(CodePageText, EveryByteSurvivesTheWayThroughUtf8)
{
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(exactCodePageFromUtf8(utf8FromCodePage(byte)), byte);
    }
}

TEST(CodePageText, CodePageTextReadsAsItsCharactersInUtf8)
{
    EXPECT_EQ(utf8FromCodePage("\xD6ppna \x80 \x85").utf8(), "\xC3\x96ppna \xE2\x82\xAC \xE2\x80\xA6");
}

} // namespace
