#include "edit/CaretMoves.h"

#include "edit/Layout.h"
#include "edit/ReadingUnits.h"
#include "edit/WordClass.h"

#include <gtest/gtest.h>

#include <string>

using skrivia::edit::ByteOffset;
using skrivia::edit::Document;
using skrivia::edit::Selection;

namespace {

struct MoveCase {
    std::string text;
    ByteOffset from;
    ByteOffset to;
};

// A document holding text, for one move.
struct Text {
    explicit Text(const std::string& bytes) { document.assign(bytes); }
    Document document;
};

TEST(CaretMoves, ACharacterStepTakesCrLfAsOne)
{
    const Text text("a\r\n\rb\n");
    const Document& document = text.document;
    // The lone CR and LF are characters of their own.
    const ByteOffset rightward[] = {1, 3, 4, 5, 6, 6};
    const ByteOffset leftward[] = {0, 0, 0, 1, 3, 4, 5};
    ByteOffset offset = 0;
    for (const ByteOffset expected : rightward)
        EXPECT_EQ(offset = nextCharacter(document, offset), expected);
    for (ByteOffset from = 0; from <= 6; ++from) {
        if (from == 2)
            continue; // inside the CR LF: never a caret position
        EXPECT_EQ(previousCharacter(document, from), leftward[from]) << from;
    }
}

TEST(CaretMoves, WordRight)
{
    const MoveCase cases[] = {
        {"one two", 0, 4},   // the word and the space after it
        {"one two", 2, 4},   // from inside a word
        {"one   two", 3, 6}, // from the spaces: past them only
        {"one two", 4, 7},   // the last word: to the end
        {"a<b>c", 0, 1},     // punctuation is a word of its own
        {"a<b>c", 1, 2},
        {"<<>> x", 0, 5},
        {"s\xE5 h\xE4r", 0, 3},   // å ä ö are letters
        {"x_1 y", 0, 4},          // as are digits and underscore
        {"one\r\ntwo", 0, 3},     // a line end is a stop
        {"one\r\ntwo", 3, 5},     // the break is one step
        {"one \t\r\n two", 0, 5}, // tabs are spaces; the break stops them
        {"one", 3, 3},
        {"\xD7\xF7x", 0, 2}, // × and ÷ are no letters
    };
    for (const MoveCase& c : cases)
        EXPECT_EQ(nextWordStart(Text(c.text).document, c.from), c.to)
            << c.text << " from " << c.from;
}

TEST(CaretMoves, WordLeft)
{
    const MoveCase cases[] = {
        {"one two", 7, 4},
        {"one two", 4, 0}, // back over the space and the word before it
        {"one two", 5, 4}, // from inside a word: its start
        {"one   two", 6, 0},
        {"a<b>c", 5, 4},
        {"a<b>c", 4, 3},
        {"s\xE5 h\xE4r", 6, 3},
        {"one\r\ntwo", 5, 3}, // from a line's start: the end of the line
                              // before
        {"one\r\n  two", 7, 5}, // over an indent: to the line's start, a stop both ways
        {"one\r\n  two", 5, 3},
        {"  one", 2, 0},
        {"", 0, 0},
    };
    for (const MoveCase& c : cases)
        EXPECT_EQ(previousWordStart(Text(c.text).document, c.from), c.to)
            << c.text << " from " << c.from;
}

TEST(CaretMoves, WordAround)
{
    struct Case {
        std::string text;
        ByteOffset at;
        ByteOffset start;
        ByteOffset end;
    };
    const Case cases[] = {
        {"one two", 1, 0, 3},                           // inside a word
        {"one two", 0, 0, 3},                           // at its start
        {"one two", 3, 3, 4},                           // at a space: the spaces
        {"one two", 7, 4, 7},                           // at the end: the word before
        {"a<b>c", 1, 1, 2},                             // punctuation on its own
        {"<<>>x", 2, 0, 4},    {"s\xE5g h", 1, 0, 3},   // å is a letter
        {"ab\r\ncd", 2, 0, 2},                          // at the end of a line: the word before
        {"ab\r\ncd", 4, 4, 6}, {"ab\r\n\r\n", 4, 4, 4}, // an empty line: nothing
        {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const Selection word = wordAround(Text(c.text).document, c.at);
        EXPECT_EQ(word.start(), c.start) << c.text << " at " << c.at;
        EXPECT_EQ(word.end(), c.end) << c.text << " at " << c.at;
    }
}

TEST(WordClass, CoversTheLettersOfTheCodePage)
{
    using skrivia::edit::WordClass;
    using skrivia::edit::wordClassOf;
    for (const int letter : {int('a'), int('Z'), int('0'), int('_'), 0xC5, 0xE5, 0xC4, 0xE4, 0xD6,
                             0xF6, 0x8A, 0x9F, 0xFF, 0xDF})
        EXPECT_EQ(wordClassOf(static_cast<unsigned char>(letter)), WordClass::Word) << letter;
    for (const int other : {int('<'), int('-'), int('.'), 0x80, 0xA9, 0xBF, 0xD7, 0xF7, 0x00})
        EXPECT_EQ(wordClassOf(static_cast<unsigned char>(other)), WordClass::Punctuation) << other;
    EXPECT_EQ(wordClassOf(' '), WordClass::Space);
    EXPECT_EQ(wordClassOf('\t'), WordClass::Space);
    EXPECT_EQ(wordClassOf('\r'), WordClass::LineBreak);
    EXPECT_EQ(wordClassOf('\n'), WordClass::LineBreak);
}

} // namespace

namespace {

using skrivia::edit::ReadingUnit;
using skrivia::edit::TextUnits;

// The unit an assistive tool reads at an offset holds that offset, a piece of a word too long
// to speak at once included, and a word and a line end where the screen's do.
TEST(ReadingUnits, TheUnitReadAtAnOffsetHoldsIt)
{
    const std::string text = "ett tv\xE5\r\n" + std::string(20'000, 'a') + " slut";
    Document document;
    document.assign(text);
    skrivia::edit::LayoutMetrics metrics;
    metrics.advance.fill(skrivia::edit::Subpixels(64));
    metrics.wrapWidth = skrivia::edit::Subpixels(64 * 10);
    skrivia::edit::Layout rows(document, metrics);
    const struct {
        ReadingUnit unit;
        ByteOffset at;
        ByteOffset start, end;
    } cases[] = {
        {ReadingUnit::Character, 7, 7, 9},  // the CR LF is one
        {ReadingUnit::Word, 1, 0, 4},       // with the space after it
        {ReadingUnit::Word, 5, 4, 7},
        {ReadingUnit::Row, 2, 0, 9},        // the line's last row holds its break
        {ReadingUnit::Row, 15, 9, 19},      // a row of the wrapped run
        {ReadingUnit::Line, 15, 9, text.size()},
        {ReadingUnit::Whole, 15, 0, text.size()},
    };
    for (const auto& c : cases) {
        const auto span = TextUnits(document, rows, c.unit).around(c.at);
        EXPECT_EQ(span.start, c.start) << int(c.unit) << " at " << c.at;
        EXPECT_EQ(span.end, c.end) << int(c.unit) << " at " << c.at;
    }
    for (const ByteOffset at : {ByteOffset(9), ByteOffset(5'000), ByteOffset(15'000), ByteOffset(20'008)}) {
        const auto piece = TextUnits(document, rows, ReadingUnit::Word).around(at);
        EXPECT_LE(piece.start, at);
        EXPECT_GT(piece.end, at);
        EXPECT_LE(piece.end - piece.start, 2 * 4096u) << at;
    }
}

} // namespace
