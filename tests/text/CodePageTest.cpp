/*
 * Checks the cp1252 conversion between bytes and UTF-16 units. A byte maps to one unit and back,
 * and chosen pairs are pinned. Units without a byte give no value, so encode fails on them while
 * encodeReplacing puts one '?' per character. Random byte strings survive decode followed by
 * encode.
 */
#include "text/CodePage.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace cp1252 = skrivia::text::cp1252;

namespace {

TEST(CodePage, EveryByteRoundTrips)
{
    // All 256 byte values must come back as themselves, so the mapping is one to one over the
    // whole code page.
    for (int b = 0; b < 256; ++b) {
        const char16_t unit = cp1252::toUnicode(static_cast<unsigned char>(b));
        const auto back = cp1252::fromUnicode(unit);
        ASSERT_TRUE(back.has_value()) << b;
        EXPECT_EQ(*back, b);
    }
}

TEST(CodePage, KnownCharacters)
{
    struct Case {
        unsigned char byte;
        char16_t unit;
    };
    for (const Case c : {Case{0x41, u'A'}, Case{0x80, u'€'}, Case{0x8A, u'Š'}, Case{0x96, u'–'},
                         Case{0x9F, u'Ÿ'}, Case{0xA0, u'\u00A0'}, Case{0xE5, u'å'},
                         Case{0xE4, u'ä'}, Case{0xF6, u'ö'}, Case{0xD6, u'Ö'},
                         Case{0x81, u'\u0081'}, Case{0x9D, u'\u009D'}}) {
        EXPECT_EQ(cp1252::toUnicode(c.byte), c.unit) << int(c.byte);
    }
}

TEST(CodePage, CharactersOutsideTheCodePage)
{
    // U+0080 and U+009F have no byte: bytes 0x80 and 0x9F map to other characters.
    for (const char16_t unit : {u'\u0100', u'\u2028', u'\u0080', u'\u009F', u'\u4E2D'})
        EXPECT_FALSE(cp1252::fromUnicode(unit).has_value()) << int(unit);
    EXPECT_FALSE(cp1252::encode(u"ab\u4E2D").has_value());
    EXPECT_EQ(cp1252::encode(u"åäö€"), std::string("\xE5\xE4\xF6\x80"));
}

TEST(CodePage, ReplacingCountsASurrogatePairAsOneCharacter)
{
    // U+1F600 is two UTF-16 units, yet only one '?' takes its place.
    EXPECT_EQ(cp1252::encodeReplacing(u"a\U0001F600b\u4E2Dc"), "a?b?c");
    EXPECT_EQ(cp1252::encodeReplacing(u"\xD800x"), "?x"); // a lone surrogate is one character too
}

TEST(CodePage, RandomStringsRoundTrip)
{
    // A fixed seed makes a failure repeat; lengths run from 0 to 299 bytes.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(random() % 300, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random() % 256);
        const auto back = cp1252::encode(cp1252::decode(bytes));
        ASSERT_TRUE(back.has_value());
        ASSERT_EQ(*back, bytes);
    }
}

} // namespace
