#include "edit/CaretMoves.h"
#include "PositionPrinters.h"

#include "edit/Layout.h"
#include "edit/ReadingUnits.h"
#include "edit/WordClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;
using skrivia::edit::ByteOffset;
using skrivia::edit::Document;
using skrivia::edit::platformWordClasses;
using skrivia::edit::punctuationApart;
using skrivia::edit::Selection;
using skrivia::edit::spaceDelimited;
using skrivia::edit::WordClass;
using skrivia::edit::WordClasses;
using skrivia::edit::wordClassOf;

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
    const ByteOffset rightward[] = {ByteOffset(1), ByteOffset(3), ByteOffset(4),
                                    ByteOffset(5), ByteOffset(6), ByteOffset(6)};
    const ByteOffset leftward[] = {ByteOffset(0), ByteOffset(0), ByteOffset(0), ByteOffset(1),
                                   ByteOffset(3), ByteOffset(4), ByteOffset(5)};
    ByteOffset offset;
    for (const ByteOffset expected : rightward)
        EXPECT_EQ(offset = nextCharacter(document, offset), expected);
    for (ByteOffset from; from <= ByteOffset(6); ++from) {
        if (from == ByteOffset(2))
            continue; // inside the CR LF: never a caret position
        EXPECT_EQ(previousCharacter(document, from), leftward[from.index()]) << from.index();
    }
}

// Each case with where the move ends by both platforms' rules: the desktop's on Linux, where
// punctuation is a word of its own, and the Windows text box's, where only white space and a
// line's ends part words.
struct WordMoveCase {
    std::string text;
    ByteOffset from;
    ByteOffset desktop;
    ByteOffset windows;
};

TEST(CaretMoves, WordRight)
{
    const WordMoveCase cases[] = {
        {"one two", ByteOffset(0), ByteOffset(4), ByteOffset(4)}, // the word and the space after it
        {"one two", ByteOffset(2), ByteOffset(4), ByteOffset(4)}, // from inside a word
        {"one   two", ByteOffset(3), ByteOffset(6),
         ByteOffset(6)},                                          // from the spaces: past them only
        {"one two", ByteOffset(4), ByteOffset(7), ByteOffset(7)}, // the last word: to the end
        {"a<b>c", ByteOffset(0), ByteOffset(1),
         ByteOffset(5)}, // punctuation: a word of its own, or part of the word
        {"a<b>c", ByteOffset(1), ByteOffset(2), ByteOffset(5)},
        {"<<>> x", ByteOffset(0), ByteOffset(5), ByteOffset(5)},
        {"foo bar.baz qux", ByteOffset(4), ByteOffset(7), ByteOffset(12)},
        {"s\xE5 h\xE4r", ByteOffset(0), ByteOffset(3), ByteOffset(3)}, // å ä ö are letters
        {"x_1 y", ByteOffset(0), ByteOffset(4), ByteOffset(4)},      // as are digits and underscore
        {"one\r\ntwo", ByteOffset(0), ByteOffset(3), ByteOffset(3)}, // a line end is a stop
        {"one\r\ntwo", ByteOffset(3), ByteOffset(5), ByteOffset(5)}, // the break is one step
        {"one \t\r\n two", ByteOffset(0), ByteOffset(5),
         ByteOffset(5)}, // tabs are spaces; the break stops them
        {"one", ByteOffset(3), ByteOffset(3), ByteOffset(3)},
        {"\xD7\xF7x", ByteOffset(0), ByteOffset(2), ByteOffset(3)}, // × and ÷ are no letters
        {"a\xA0"s + "b c", ByteOffset(0), ByteOffset(2),
         ByteOffset(4)}, // a no-break space parts words only on the desktop
        {"a\0b c"s, ByteOffset(0), ByteOffset(1), ByteOffset(4)},
    };
    for (const WordMoveCase& c : cases) {
        EXPECT_EQ(nextWordStart(Text(c.text).document, c.from, punctuationApart), c.desktop)
            << c.text << " from " << c.from;
        EXPECT_EQ(nextWordStart(Text(c.text).document, c.from, spaceDelimited), c.windows)
            << c.text << " from " << c.from;
    }
}

TEST(CaretMoves, WordLeft)
{
    const WordMoveCase cases[] = {
        {"one two", ByteOffset(7), ByteOffset(4), ByteOffset(4)},
        {"one two", ByteOffset(4), ByteOffset(0),
         ByteOffset(0)}, // back over the space and the word before it
        {"one two", ByteOffset(5), ByteOffset(4), ByteOffset(4)}, // from inside a word: its start
        {"one   two", ByteOffset(6), ByteOffset(0), ByteOffset(0)},
        {"a<b>c", ByteOffset(5), ByteOffset(4), ByteOffset(0)},
        {"a<b>c", ByteOffset(4), ByteOffset(3), ByteOffset(0)},
        {"foo bar.baz qux", ByteOffset(12), ByteOffset(8), ByteOffset(4)},
        {"s\xE5 h\xE4r", ByteOffset(6), ByteOffset(3), ByteOffset(3)},
        {"one\r\ntwo", ByteOffset(5), ByteOffset(3),
         ByteOffset(3)}, // from a line's start: the end of the line before
        {"one\r\n  two", ByteOffset(7), ByteOffset(5),
         ByteOffset(5)}, // over an indent: to the line's start, a stop both ways
        {"one\r\n  two", ByteOffset(5), ByteOffset(3), ByteOffset(3)},
        {"one.\r\ntwo", ByteOffset(6), ByteOffset(4), ByteOffset(4)},
        {"  one", ByteOffset(2), ByteOffset(0), ByteOffset(0)},
        {"", ByteOffset(0), ByteOffset(0), ByteOffset(0)},
    };
    for (const WordMoveCase& c : cases) {
        EXPECT_EQ(previousWordStart(Text(c.text).document, c.from, punctuationApart), c.desktop)
            << c.text << " from " << c.from;
        EXPECT_EQ(previousWordStart(Text(c.text).document, c.from, spaceDelimited), c.windows)
            << c.text << " from " << c.from;
    }
}

TEST(CaretMoves, WordAround)
{
    struct Case {
        std::string text;
        ByteOffset at;
        Selection desktop;
        Selection windows;
    };
    const Case cases[] = {
        {"one two",
         ByteOffset(1),
         {ByteOffset(0), ByteOffset(3)},
         {ByteOffset(0), ByteOffset(3)}}, // inside a word
        {"one two",
         ByteOffset(0),
         {ByteOffset(0), ByteOffset(3)},
         {ByteOffset(0), ByteOffset(3)}}, // at its start
        {"one two",
         ByteOffset(3),
         {ByteOffset(3), ByteOffset(4)},
         {ByteOffset(3), ByteOffset(4)}}, // at a space: the spaces
        {"one two",
         ByteOffset(7),
         {ByteOffset(4), ByteOffset(7)},
         {ByteOffset(4), ByteOffset(7)}}, // at the end: the word before
        {"a<b>c",
         ByteOffset(1),
         {ByteOffset(1), ByteOffset(2)},
         {ByteOffset(0), ByteOffset(5)}}, // punctuation on its own, or in the word
        {"<<>>x", ByteOffset(2), {ByteOffset(0), ByteOffset(4)}, {ByteOffset(0), ByteOffset(5)}},
        {"foo bar.baz qux",
         ByteOffset(9),
         {ByteOffset(8), ByteOffset(11)},
         {ByteOffset(4), ByteOffset(11)}},
        {"s\xE5g h",
         ByteOffset(1),
         {ByteOffset(0), ByteOffset(3)},
         {ByteOffset(0), ByteOffset(3)}}, // å is a letter
        {"ab\r\ncd",
         ByteOffset(2),
         {ByteOffset(0), ByteOffset(2)},
         {ByteOffset(0), ByteOffset(2)}}, // at the end of a line: the word before
        {"ab\r\ncd", ByteOffset(4), {ByteOffset(4), ByteOffset(6)}, {ByteOffset(4), ByteOffset(6)}},
        {"ab\r\n\r\n",
         ByteOffset(4),
         {ByteOffset(4), ByteOffset(4)},
         {ByteOffset(4), ByteOffset(4)}}, // an empty line: nothing
        {"", ByteOffset(0), {ByteOffset(0), ByteOffset(0)}, {ByteOffset(0), ByteOffset(0)}},
    };
    for (const Case& c : cases) {
        for (const auto& [classes, expected] :
             {std::pair{&punctuationApart, c.desktop}, std::pair{&spaceDelimited, c.windows}}) {
            const Selection word = wordAround(Text(c.text).document, c.at, *classes);
            EXPECT_EQ(word.start(), expected.start()) << c.text << " at " << c.at;
            EXPECT_EQ(word.end(), expected.end()) << c.text << " at " << c.at;
        }
    }
}

// The word moves against a plain model over random texts, by both rules: the stops are the
// starts of words (a run of one class that is no space), the ends and starts of lines and the
// text's ends; Ctrl+Right goes to the first stop after the caret, Ctrl+Left to the last before.
std::vector<ByteOffset> modelStops(const std::string& text, const WordClasses& classes)
{
    std::vector<ByteOffset> stops{0};
    for (std::size_t at = 0; at < text.size(); ++at) {
        const WordClass kind = classes[static_cast<unsigned char>(text[at])];
        const bool wordStart =
            kind != WordClass::Space && kind != WordClass::LineBreak &&
            (at == 0 || classes[static_cast<unsigned char>(text[at - 1])] != kind);
        const bool lineEnd = text.compare(at, 2, "\r\n") == 0;
        const bool lineStart = at >= 2 && text.compare(at - 2, 2, "\r\n") == 0;
        if (wordStart || lineEnd || lineStart)
            stops.push_back(ByteOffset(at));
    }
    stops.push_back(ByteOffset(text.size()));
    return stops;
}

TEST(CaretMoves, WordMovesStopWhereThePlainModelDoes)
{
    const char* const pieces[] = {"a", "b", "\xE5", ".", ",", "<", " ", "\t", "\xA0", "\r\n", "-"};
    std::mt19937 random(31);
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const int count = int(random() % 12);
        for (int i = 0; i < count; ++i)
            text += pieces[random() % std::size(pieces)];
        const Text document(text);
        for (const WordClasses* classes : {&punctuationApart, &spaceDelimited}) {
            const std::vector<ByteOffset> stops = modelStops(text, *classes);
            for (ByteOffset at; at.index() <= text.size(); ++at) {
                if (at.index() >= 1 && at.index() < text.size() &&
                    text.compare(at.index() - 1, 2, "\r\n") == 0)
                    continue; // inside a CR LF: never a caret position
                const auto after = std::upper_bound(stops.begin(), stops.end(), at);
                const auto before = std::lower_bound(stops.begin(), stops.end(), at);
                const ByteOffset right = after == stops.end() ? ByteOffset(text.size()) : *after;
                const ByteOffset left = before == stops.begin() ? ByteOffset() : *(before - 1);
                EXPECT_EQ(nextWordStart(document.document, at, *classes), right)
                    << '"' << text << "\" from " << at;
                EXPECT_EQ(previousWordStart(document.document, at, *classes), left)
                    << '"' << text << "\" from " << at;
            }
        }
    }
}

TEST(WordClass, CoversTheLettersOfTheCodePage)
{
    for (const int letter : {int('a'), int('Z'), int('0'), int('_'), 0xC5, 0xE5, 0xC4, 0xE4, 0xD6,
                             0xF6, 0x8A, 0x9F, 0xFF, 0xDF})
        EXPECT_EQ(wordClassOf(static_cast<unsigned char>(letter), punctuationApart),
                  WordClass::Word)
            << letter;
    for (const int other : {int('<'), int('-'), int('.'), 0x80, 0xA9, 0xBF, 0xD7, 0xF7, 0x00})
        EXPECT_EQ(wordClassOf(static_cast<unsigned char>(other), punctuationApart),
                  WordClass::Punctuation)
            << other;
    EXPECT_EQ(wordClassOf(0xA0, punctuationApart), WordClass::Space);
    // By the Windows rule every character but white space and the breaks is a word's.
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const bool white = b == ' ' || b == '\t';
        const bool lineBreak = b == '\r' || b == '\n';
        EXPECT_EQ(wordClassOf(byte, spaceDelimited), white       ? WordClass::Space
                                                     : lineBreak ? WordClass::LineBreak
                                                                 : WordClass::Word)
            << b;
    }
    for (const WordClasses* classes : {&punctuationApart, &spaceDelimited}) {
        EXPECT_EQ(wordClassOf(' ', *classes), WordClass::Space);
        EXPECT_EQ(wordClassOf('\t', *classes), WordClass::Space);
        EXPECT_EQ(wordClassOf('\r', *classes), WordClass::LineBreak);
        EXPECT_EQ(wordClassOf('\n', *classes), WordClass::LineBreak);
    }
#ifdef _WIN32
    EXPECT_EQ(&platformWordClasses, &spaceDelimited);
#else
    EXPECT_EQ(&platformWordClasses, &punctuationApart);
#endif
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
        {ReadingUnit::Character, ByteOffset(7), ByteOffset(7), ByteOffset(9)}, // the CR LF is one
        {ReadingUnit::Word, ByteOffset(1), ByteOffset(0), ByteOffset(4)}, // with the space after it
        {ReadingUnit::Word, ByteOffset(5), ByteOffset(4), ByteOffset(7)},
        {ReadingUnit::Row, ByteOffset(2), ByteOffset(0),
         ByteOffset(9)}, // the line's last row holds its break
        {ReadingUnit::Row, ByteOffset(15), ByteOffset(9),
         ByteOffset(19)}, // a row of the wrapped run
        {ReadingUnit::Line, ByteOffset(15), ByteOffset(9), ByteOffset(text.size())},
        {ReadingUnit::Whole, ByteOffset(15), ByteOffset(0), ByteOffset(text.size())},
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
