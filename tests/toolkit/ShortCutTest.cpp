// Menu shortcuts stored as values, modifiers plus the key's virtual-key code, and their text.
#include "qt/ShortCut.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The cases show the modifier values: 16384 adds Ctrl, 8192 Shift and 32768 Alt, and they can be
// combined. For example, 16456 is 16384 + 72, where 72 is the code of 'H', so it reads "Ctrl+H".
TEST(ShortCut, ValuesReadAsTheKeysTheyName)
{
    const struct {
        int value;
        QString text;
    } cases[] = {
        {16456, QStringLiteral("Ctrl+H")},
        {16458, QStringLiteral("Ctrl+J")},
        {16384 + 'A', QStringLiteral("Ctrl+A")},
        {16384 + '0', QStringLiteral("Ctrl+0")},
        {8192 + 'Z', QStringLiteral("Shift+Z")},
        {32768 + 0x70, QStringLiteral("Alt+F1")},
        {0x7B, QStringLiteral("F12")},
        {16384 + 0x2E, QStringLiteral("Ctrl+Del")},
        {16384 + 0x2D, QStringLiteral("Ctrl+Ins")},
        {16384 + 8192 + 'S', QStringLiteral("Ctrl+Shift+S")},
        {0x1B, QStringLiteral("Esc")},
        {0x0D, QStringLiteral("Return")},
    };
    // Each value must give both the display text and a QKeySequence equal to one parsed from that
    // same text, so the two conversions cannot drift apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(shortCutText(c.value), c.text);
        EXPECT_EQ(keySequenceFromShortCut(c.value), QKeySequence(c.text));
    }
}

TEST(ShortCut, ValuesWithoutAKeyGiveNoSequence)
{
    // Each of these values must give an empty sequence and a null QString: a modifier alone, a
    // lowercase letter, a value with a bit above the modifiers, and -1.
    for (const int value : {0, 16384, 16384 + 0x01, 16384 + 'a', 0x10000 + 'H', -1}) {
        SCOPED_TRACE(value);
        EXPECT_TRUE(keySequenceFromShortCut(value).isEmpty());
        EXPECT_EQ(shortCutText(value), QString());
    }
}

} // namespace
