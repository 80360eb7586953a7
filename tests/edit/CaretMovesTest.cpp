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
    const std::size_t rightward[] = {1, 3, 4, 5, 6, 6};
    const std::size_t leftward[] = {0, 0, 0, 1, 3, 4, 5};
    ByteOffset offset;
    for (const std::size_t expected : rightward)
        EXPECT_EQ(offset = nextCharacter(document, offset), ByteOffset(expected));
    for (std::size_t from = 0; from <= 6; ++from) {
        if (from == 2)
            continue; // inside the CR LF: never a caret position
        EXPECT_EQ(previousCharacter(document, ByteOffset(from)), ByteOffset(leftward[from]))
            << from;
    }
}

// Each case with where the move ends by both platforms' rules: the desktop's on Linux, where
// punctuation is a word of its own, and the Windows text box's, where only white space and a
// line's ends part words.
// The places are numbers in the table and offsets where they meet the moves.
struct WordMoveCase {
    std::string text;
    std::size_t from;
    std::size_t desktop;
    std::size_t windows;
};

TEST(CaretMoves, WordRight)
{
    const WordMoveCase cases[] = {
        {"one two", 0, 4, 4},   // the word and the space after it
        {"one two", 2, 4, 4},   // from inside a word
        {"one   two", 3, 6, 6}, // from the spaces: past them only
        {"one two", 4, 7, 7},   // the last word: to the end
        {"a<b>c", 0, 1, 5},     // punctuation: a word of its own, or part of the word
        {"a<b>c", 1, 2, 5},
        {"<<>> x", 0, 5, 5},
        {"foo bar.baz qux", 4, 7, 12},
        {"s\xE5 h\xE4r", 0, 3, 3},   // å ä ö are letters
        {"x_1 y", 0, 4, 4},          // as are digits and underscore
        {"one\r\ntwo", 0, 3, 3},     // a line end is a stop
        {"one\r\ntwo", 3, 5, 5},     // the break is one step
        {"one \t\r\n two", 0, 5, 5}, // tabs are spaces; the break stops them
        {"one", 3, 3, 3},
        {"\xD7\xF7x", 0, 2, 3},      // × and ÷ are no letters
        {"a\xA0"s + "b c", 0, 2, 4}, // a no-break space parts words only on the desktop
        {"a\0b c"s, 0, 1, 4},
    };
    for (const WordMoveCase& c : cases) {
        EXPECT_EQ(nextWordStart(Text(c.text).document, ByteOffset(c.from), punctuationApart),
                  ByteOffset(c.desktop))
            << c.text << " from " << c.from;
        EXPECT_EQ(nextWordStart(Text(c.text).document, ByteOffset(c.from), spaceDelimited),
                  ByteOffset(c.windows))
            << c.text << " from " << c.from;
    }
}

TEST(CaretMoves, WordLeft)
{
    const WordMoveCase cases[] = {
        {"one two", 7, 4, 4},
        {"one two", 4, 0, 0}, // back over the space and the word before it
        {"one two", 5, 4, 4}, // from inside a word: its start
        {"one   two", 6, 0, 0},
        {"a<b>c", 5, 4, 0},
        {"a<b>c", 4, 3, 0},
        {"foo bar.baz qux", 12, 8, 4},
        {"s\xE5 h\xE4r", 6, 3, 3},
        {"one\r\ntwo", 5, 3, 3},   // from a line's start: the end of the line before
        {"one\r\n  two", 7, 5, 5}, // over an indent: to the line's start, a stop both ways
        {"one\r\n  two", 5, 3, 3},
        {"one.\r\ntwo", 6, 4, 4},
        {"  one", 2, 0, 0},
        {"", 0, 0, 0},
    };
    for (const WordMoveCase& c : cases) {
        EXPECT_EQ(previousWordStart(Text(c.text).document, ByteOffset(c.from), punctuationApart),
                  ByteOffset(c.desktop))
            << c.text << " from " << c.from;
        EXPECT_EQ(previousWordStart(Text(c.text).document, ByteOffset(c.from), spaceDelimited),
                  ByteOffset(c.windows))
            << c.text << " from " << c.from;
    }
}

TEST(CaretMoves, WordAround)
{
    struct Span {
        std::size_t start;
        std::size_t end;
    };
    struct Case {
        std::string text;
        std::size_t at;
        Span desktop;
        Span windows;
    };
    const Case cases[] = {
        {"one two", 1, {0, 3}, {0, 3}}, // inside a word
        {"one two", 0, {0, 3}, {0, 3}}, // at its start
        {"one two", 3, {3, 4}, {3, 4}}, // at a space: the spaces
        {"one two", 7, {4, 7}, {4, 7}}, // at the end: the word before
        {"a<b>c", 1, {1, 2}, {0, 5}},   // punctuation on its own, or in the word
        {"<<>>x", 2, {0, 4}, {0, 5}},
        {"foo bar.baz qux", 9, {8, 11}, {4, 11}},
        {"s\xE5g h", 1, {0, 3}, {0, 3}}, // å is a letter
        {"ab\r\ncd", 2, {0, 2}, {0, 2}}, // at the end of a line: the word before
        {"ab\r\ncd", 4, {4, 6}, {4, 6}},
        {"ab\r\n\r\n", 4, {4, 4}, {4, 4}}, // an empty line: nothing
        {"", 0, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        for (const auto& [classes, expected] :
             {std::pair{&punctuationApart, c.desktop}, std::pair{&spaceDelimited, c.windows}}) {
            const Selection word = wordAround(Text(c.text).document, ByteOffset(c.at), *classes);
            EXPECT_EQ(word.start(), ByteOffset(expected.start)) << c.text << " at " << c.at;
            EXPECT_EQ(word.end(), ByteOffset(expected.end)) << c.text << " at " << c.at;
        }
    }
}

// The word moves against a plain model over random texts, by both rules: the stops are the
// starts of words (a run of one class that is no space), the ends and starts of lines and the
// text's ends; Ctrl+Right goes to the first stop after the caret, Ctrl+Left to the last before.
std::vector<ByteOffset> modelStops(const std::string& text, const WordClasses& classes)
{
    std::vector<ByteOffset> stops{ByteOffset()};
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
            for (std::size_t i = 0; i <= text.size(); ++i) {
                if (i >= 1 && i < text.size() && text.compare(i - 1, 2, "\r\n") == 0)
                    continue; // inside a CR LF: never a caret position
                const ByteOffset at(i);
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
        std::size_t at;
        std::size_t start, end;
    } cases[] = {
        {ReadingUnit::Character, 7, 7, 9}, // the CR LF is one
        {ReadingUnit::Word, 1, 0, 4},      // with the space after it
        {ReadingUnit::Word, 5, 4, 7},
        {ReadingUnit::Row, 2, 0, 9},   // the line's last row holds its break
        {ReadingUnit::Row, 15, 9, 19}, // a row of the wrapped run
        {ReadingUnit::Line, 15, 9, text.size()},
        {ReadingUnit::Whole, 15, 0, text.size()},
    };
    for (const auto& c : cases) {
        const auto span = TextUnits(document, rows, c.unit).around(ByteOffset(c.at));
        EXPECT_EQ(span.start, ByteOffset(c.start)) << int(c.unit) << " at " << c.at;
        EXPECT_EQ(span.end, ByteOffset(c.end)) << int(c.unit) << " at " << c.at;
    }
    for (const ByteOffset at :
         {ByteOffset(9), ByteOffset(5'000), ByteOffset(15'000), ByteOffset(20'008)}) {
        const auto piece = TextUnits(document, rows, ReadingUnit::Word).around(at);
        EXPECT_LE(piece.start, at);
        EXPECT_GT(piece.end, at);
        EXPECT_LE(piece.end - piece.start, 2 * 4096u) << at;
    }
}

} // namespace
