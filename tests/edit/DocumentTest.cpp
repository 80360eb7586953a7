#include "edit/Document.h"

#include "text/Error.h"

#include "PositionPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using skrivia::edit::BlockSizes;
using skrivia::edit::ByteOffset;
using skrivia::edit::Document;
using skrivia::edit::EditEvent;
using skrivia::edit::EditObserver;
using skrivia::edit::LineNumber;

namespace {

// Line starts found the plain way: after every CR LF.
std::vector<ByteOffset> modelLineStarts(const std::string& text)
{
    std::vector<ByteOffset> starts{ByteOffset()};
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\r' && text[i + 1] == '\n')
            starts.push_back(ByteOffset(i + 2));
    }
    return starts;
}

// The model is a plain string; these are the document's places and edits in its terms.
ByteOffset endOf(const std::string& model)
{
    return ByteOffset(model.size());
}

void insertInto(std::string& model, ByteOffset at, const std::string& bytes)
{
    model.insert(at.index(), bytes);
}

void eraseFrom(std::string& model, ByteOffset from, ByteOffset to)
{
    model.erase(from.index(), to - from);
}

// Any place in the model, its end included.
ByteOffset randomPlace(std::mt19937& random, const std::string& model)
{
    return ByteOffset(random() % (model.size() + 1));
}

// A scan's line starts are the model's, and it counts the breaks that are not CR LF.
void expectScannedAsThePlainWay(const std::string& text, std::size_t loneBreaks)
{
    const skrivia::edit::LineStarts scan = skrivia::edit::scanLineStarts(text);
    EXPECT_EQ(scan.loneBreaks, loneBreaks);
    const std::vector<ByteOffset> expected = modelLineStarts(text);
    const skrivia::edit::TextView view(text, {});
    ASSERT_NO_THROW(scan.index.check(view));
    ASSERT_EQ(scan.index.lineCount(), expected.size());
    for (std::size_t line = 0; line < expected.size(); ++line)
        ASSERT_EQ(scan.index.lineStart(view, LineNumber(line)), expected[line]) << line;
}

void expectSame(const Document& document, const std::string& model)
{
    ASSERT_NO_THROW(document.check());
    ASSERT_TRUE(document.text().equals(model));
    const std::vector<ByteOffset> starts = modelLineStarts(model);
    ASSERT_EQ(document.lineCount(), starts.size());
    for (std::size_t line = 0; line < starts.size(); ++line) {
        ASSERT_EQ(document.lineStart(LineNumber(line)), starts[line]);
        const ByteOffset end = line + 1 < starts.size() ? starts[line + 1] - 2 : endOf(model);
        ASSERT_EQ(document.lineEnd(LineNumber(line)), end);
    }
    for (ByteOffset offset; offset <= endOf(model); ++offset) {
        const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
        ASSERT_EQ(document.lineOf(offset), LineNumber(std::size_t(after - starts.begin()) - 1))
            << offset;
    }
}

// Bytes rich in CR and LF so that breaks are split and joined often.
std::string randomBytes(std::mt19937& random, std::size_t maxLength)
{
    static constexpr char alphabet[] = {'\r', '\n', '\r', '\n', 'a', ' ', '\xE5'};
    std::string bytes(random() % (maxLength + 1), '\0');
    for (char& byte : bytes)
        byte = alphabet[random() % sizeof alphabet];
    return bytes;
}

struct EventLog : EditObserver {
    std::vector<EditEvent> events;
    std::vector<std::string> erased; // each event's erasedStart, while it was valid
    void textChanged(const EditEvent& event) noexcept override
    {
        events.push_back(event);
        erased.emplace_back(event.erasedStart);
    }
};

// An observer that tells of a deletion (a screen reader) is given the start of what went,
// without the document allocating for it.
TEST(Document, AnEraseTellsItsObserversTheStartOfWhatWent)
{
    const std::string large = std::string(EditEvent::erasedKept, 'a') + "tail";
    const struct {
        const char* name;
        std::string text;
        void (*change)(Document&);
        std::string told;
    } cases[] = {
        {"a character", "xy", [](Document& d) { d.erase(ByteOffset(1), ByteOffset(2)); }, "y"},
        {"a line break and a NUL", std::string("a\r\n\0b", 5),
         [](Document& d) { d.erase(ByteOffset(1), ByteOffset(4)); }, std::string("\r\n\0", 3)},
        {"more than is kept", large, [](Document& d) { d.erase(ByteOffset(0), d.length()); },
         std::string(EditEvent::erasedKept, 'a')},
        {"the whole text replaced", "old", [](Document& d) { d.assign("new"); }, "old"},
        {"an insert erases nothing", "ab", [](Document& d) { d.insert(ByteOffset(1), "x"); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document document;
        document.assign(c.text);
        document.insert(document.length(), "z"); // the erase reads the text in blocks
        document.erase(document.length() - 1, document.length());
        EventLog log;
        document.addObserver(&log);
        c.change(document);
        ASSERT_EQ(log.erased.size(), 1u);
        EXPECT_EQ(log.erased.front(), c.told);
        document.removeObserver(&log);
    }
}

// Inserts and erases anywhere, inside CR LF pairs too, as undo does; the line index must
// follow every break that is made, split or joined, and the lazy step must never leak.
TEST(Document, LineIndexFollowsRandomEdits)
{
    std::mt19937 random(11);
    Document document;
    std::string model;
    for (int step = 0; step < 4000; ++step) {
        const ByteOffset at = randomPlace(random, model);
        if (random() % 3 != 0 || model.empty()) {
            const std::string bytes = randomBytes(random, 6);
            document.insert(at, bytes);
            insertInto(model, at, bytes);
        } else {
            const ByteOffset to = at + random() % std::min<std::size_t>(endOf(model) - at + 1, 8);
            document.erase(at, to);
            eraseFrom(model, at, to);
        }
        if (step % 500 == 0) {
            model = randomBytes(random, 200);
            document.assign(model);
        }
        ASSERT_NO_FATAL_FAILURE(expectSame(document, model)) << "step " << step;
    }
}

// Lines of one to a few bytes, with every so often one longer than a block may span: the index
// then has blocks ended by their count of lines and blocks ended by their bytes.
std::string linesOfManyLengths(std::mt19937& random, std::size_t lines)
{
    std::string text;
    for (std::size_t line = 0; line < lines; ++line) {
        const std::size_t length = random() % 40 == 0 ? 1000 + random() % 2000 : random() % 6;
        text += std::string(length, 'a') + "\r\n";
    }
    return text;
}

// The same checks as expectSame, with lineOf asked at some offsets only: the texts are large.
void expectSameLines(const Document& document, const std::string& model, std::mt19937& random)
{
    ASSERT_NO_THROW(document.check());
    ASSERT_TRUE(document.text().equals(model));
    const std::vector<ByteOffset> starts = modelLineStarts(model);
    ASSERT_EQ(document.lineCount(), starts.size());
    for (int probe = 0; probe < 64; ++probe) {
        const ByteOffset offset = randomPlace(random, model);
        const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
        ASSERT_EQ(document.lineOf(offset), LineNumber(std::size_t(after - starts.begin()) - 1))
            << offset;
    }
}

// Edits that add and remove hundreds of lines at once, put long lines inside blocks, split and
// join the break before a block's first line, and empty stretches of blocks and fill them again.
TEST(Document, LineIndexFollowsEditsAcrossItsBlocks)
{
    std::mt19937 random(29);
    Document document;
    std::string model = linesOfManyLengths(random, 3000);
    document.assign(model);
    for (int step = 0; step < 600; ++step) {
        const ByteOffset at = randomPlace(random, model);
        switch (random() % 4) {
        case 0: { // a paste of many lines
            const std::string bytes =
                linesOfManyLengths(random, random() % 400) + randomBytes(random, 3);
            document.insert(at, bytes);
            insertInto(model, at, bytes);
            break;
        }
        case 1: { // a stretch of lines erased, from anywhere to anywhere
            const ByteOffset to =
                at + random() % (std::min<std::size_t>(endOf(model) - at, 4000) + 1);
            document.erase(at, to);
            eraseFrom(model, at, to);
            break;
        }
        case 2: { // a long line typed into a line, or breaks made and unmade around it
            const std::string bytes =
                random() % 2 == 0 ? std::string(2000, 'b') : randomBytes(random, 4);
            document.insert(at, bytes);
            insertInto(model, at, bytes);
            break;
        }
        default: { // the lines after a line start erased and put back
            const std::vector<ByteOffset> starts = modelLineStarts(model);
            const std::size_t first = random() % starts.size();
            const std::size_t last = std::min(starts.size() - 1, first + random() % 300);
            const std::string lines =
                model.substr(starts[first].index(), starts[last] - starts[first]);
            document.erase(starts[first], starts[last]);
            document.insert(starts[first], lines);
            break;
        }
        }
        if (model.size() > 60'000) {
            const ByteOffset half(model.size() / 2);
            document.erase(ByteOffset(0), half);
            eraseFrom(model, ByteOffset(0), half);
        }
        ASSERT_NO_FATAL_FAILURE(expectSameLines(document, model, random)) << "step " << step;
    }
}

// Each change at the place where the index is most likely to go wrong: the edge of a block.
TEST(Document, LineIndexFollowsChangesAtTheEdgesOfItsBlocks)
{
    std::string shortLines;
    for (int line = 0; line < 600; ++line)
        shortLines += "ab\r\n";
    const auto edgeOf = [](std::size_t block) {
        return ByteOffset(block * 128 * 4);
    }; // 128 lines of 4 bytes
    std::string longFirst = std::string(10'000, 'x') + "\r\n" + shortLines;
    const struct {
        const char* name;
        std::string before;
        void (*change)(Document&, std::string&, ByteOffset edge);
    } cases[] = {
        {"the break before a block's first line split", shortLines,
         [](Document& d, std::string& m, ByteOffset edge) {
             d.insert(edge - 1, "x");
             insertInto(m, edge - 1, "x");
         }},
        {"that break joined again", shortLines,
         [](Document& d, std::string& m, ByteOffset edge) {
             d.insert(edge - 1, "x");
             d.erase(edge - 1, edge);
             static_cast<void>(m);
         }},
        {"a block's lines erased to the line", shortLines,
         [](Document& d, std::string& m, ByteOffset edge) {
             d.erase(edge, edge + 128 * 4);
             eraseFrom(m, edge, edge + 128 * 4);
         }},
        {"a block's lines erased and put back", shortLines,
         [](Document& d, std::string& m, ByteOffset edge) {
             const std::string lines = m.substr(edge.index(), 128 * 4);
             d.erase(edge, edge + 128 * 4);
             d.insert(edge, lines);
             static_cast<void>(m);
         }},
        {"a long line typed in a block's middle", shortLines,
         [](Document& d, std::string& m, ByteOffset edge) {
             d.insert(edge + 64 * 4, std::string(5000, 'y'));
             insertInto(m, edge + 64 * 4, std::string(5000, 'y'));
         }},
        {"a thousand lines pasted at a block's edge", shortLines,
         [](Document& d, std::string& m, ByteOffset edge) {
             std::string breaks;
             for (int i = 0; i < 1000; ++i)
                 breaks += "\r\n";
             d.insert(edge, breaks);
             insertInto(m, edge, breaks);
         }},
        {"a long line joined with the block after it", longFirst,
         [](Document& d, std::string& m, ByteOffset) {
             d.erase(ByteOffset(10'000), ByteOffset(10'002));
             eraseFrom(m, ByteOffset(10'000), ByteOffset(10'002));
         }},
        {"an erase across blocks that ends inside a CR LF", shortLines,
         [](Document& d, std::string& m, ByteOffset edge) {
             const ByteOffset insideABreak(edge.index() * 2 + 3);
             d.erase(ByteOffset(41), insideABreak);
             eraseFrom(m, ByteOffset(41), insideABreak);
         }},
        {"everything erased", shortLines,
         [](Document& d, std::string& m, ByteOffset) {
             d.erase(ByteOffset(0), endOf(m));
             m.clear();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document document;
        document.assign(c.before);
        std::string model = c.before;
        c.change(document, model, edgeOf(2));
        ASSERT_NO_FATAL_FAILURE(expectSame(document, model));
        // And the index still follows the edits after it, on either side of the change.
        const ByteOffset early = std::min(edgeOf(1) + 1, endOf(model));
        document.insert(early, "\r\n");
        insertInto(model, early, "\r\n");
        const ByteOffset late = endOf(model) - 1;
        document.insert(late, "\r\nz");
        insertInto(model, late, "\r\nz");
        ASSERT_NO_FATAL_FAILURE(expectSame(document, model));
    }
}

struct BreakCase {
    const char* name;
    std::string before;
    bool insert; // else erase
    ByteOffset at;
    ByteOffset to; // for an erase
    std::string bytes;
    std::size_t linesRemoved;
    std::size_t linesAdded;
};

TEST(Document, EditsReportTheBreaksTheyMakeAndUnmake)
{
    const BreakCase cases[] = {
        {"a CR LF typed", "ab", true, ByteOffset(1), ByteOffset(0), "\r\n", 0, 1},
        {"an LF after a lone CR", "a\rb", true, ByteOffset(2), ByteOffset(0), "\n", 0, 1},
        {"a CR before a lone LF", "a\nb", true, ByteOffset(1), ByteOffset(0), "\r", 0, 1},
        {"bytes put inside a CR LF", "a\r\nb", true, ByteOffset(2), ByteOffset(0), "x", 1, 0},
        {"a CR LF inside a CR LF", "a\r\nb", true, ByteOffset(2), ByteOffset(0), "\n\r", 1, 2},
        {"no break in plain bytes", "a\r\nb", true, ByteOffset(0), ByteOffset(0), "cd", 0, 0},
        {"a CR LF erased", "a\r\nb", false, ByteOffset(1), ByteOffset(3), "", 1, 0},
        {"the CR of a pair erased", "a\r\nb", false, ByteOffset(1), ByteOffset(2), "", 1, 0},
        {"the LF of a pair erased", "a\r\nb", false, ByteOffset(2), ByteOffset(3), "", 1, 0},
        {"the bytes between a CR and an LF erased", "a\rxy\nb", false, ByteOffset(2), ByteOffset(4),
         "", 0, 1},
        {"two lines erased, a pair joined", "\r1\r\n2\r\n\n", false, ByteOffset(1), ByteOffset(7),
         "", 2, 1},
    };
    for (const BreakCase& c : cases) {
        Document document;
        document.assign(c.before);
        EventLog log;
        document.addObserver(&log);
        std::string model = c.before;
        if (c.insert) {
            document.insert(c.at, c.bytes);
            insertInto(model, c.at, c.bytes);
        } else {
            document.erase(c.at, c.to);
            eraseFrom(model, c.at, c.to);
        }
        document.removeObserver(&log);
        ASSERT_EQ(log.events.size(), 1u) << c.name;
        EXPECT_EQ(log.events[0].linesRemoved, c.linesRemoved) << c.name;
        EXPECT_EQ(log.events[0].linesAdded, c.linesAdded) << c.name;
        EXPECT_EQ(log.events[0].firstLine, LineNumber{0}) << c.name;
        EXPECT_NO_FATAL_FAILURE(expectSame(document, model)) << c.name;
    }
}

TEST(Document, ClampKeepsOffsetsWithinTheTextAndOutOfABreak)
{
    Document document;
    document.assign("a\r\nb");
    EXPECT_EQ(document.clamp(ByteOffset(0)), ByteOffset(0));
    EXPECT_EQ(document.clamp(ByteOffset(1)), ByteOffset(1)); // before the CR
    EXPECT_EQ(document.clamp(ByteOffset(2)), ByteOffset(1)); // between CR and LF: the CR
    EXPECT_EQ(document.clamp(ByteOffset(3)), ByteOffset(3));
    EXPECT_EQ(document.clamp(ByteOffset(99)), ByteOffset(4));
}

// The pieces of the text, each as it lies.
std::vector<std::string_view> piecesOf(const skrivia::edit::TextView& text)
{
    std::vector<std::string_view> pieces;
    text.forEachPiece([&pieces](std::string_view piece) { pieces.push_back(piece); });
    return pieces;
}

// Blocks as small as they can be: every insert makes one, and no pieces are joined.
constexpr BlockSizes tinyBlocks{1, 1};

// An insert within a piece splits it; the text is read piece by piece, and a view's slice,
// copy and bytes cross the seams.
TEST(Document, AnInsertSplitsAPieceAndTheTextReadsAcrossTheSeams)
{
    Document document(tinyBlocks);
    document.assign("hello world");
    document.insert(ByteOffset(5), ",");
    EXPECT_EQ(piecesOf(document.text()), (std::vector<std::string_view>{"hello", ",", " world"}));
    const skrivia::edit::TextView text = document.text();
    EXPECT_EQ(text.slice(ByteOffset(3), ByteOffset(8)).str(), "lo, w");
    EXPECT_EQ(piecesOf(text.slice(ByteOffset(3), ByteOffset(8))),
              (std::vector<std::string_view>{"lo", ",", " w"}));
    EXPECT_EQ(text.contiguous(ByteOffset(2), ByteOffset(12)), "llo");
    EXPECT_EQ(text.slice(ByteOffset(4), ByteOffset(9)).contiguous(ByteOffset(1), ByteOffset(5)),
              ",");
    EXPECT_EQ(text.copy(ByteOffset(4), ByteOffset(7)), "o, ");
    std::string backward;
    for (ByteOffset at = text.end(); at-- > ByteOffset();)
        backward += char(text[at]);
    EXPECT_EQ(backward, "dlrow ,olleh");
    EXPECT_TRUE(text.equals("hello, world"));
    EXPECT_FALSE(text.equals("hello; world"));
    document.check();
}

// Models of the text as plain strings beside documents of tiny blocks: inserts split pieces
// and fill added blocks one after another, erases trim pieces and empty them, and short
// neighbours are joined; check() after every step sees the pieces cover the text in order,
// share no byte and keep no two short ones side by side.
TEST(Document, BlocksFollowRandomEditsAsTheyAreSplitJoinedAndEmptied)
{
    const BlockSizes sizes[] = {{1, 1}, {4, 2}, {16, 4}, {64, 8}, BlockSizes{}};
    for (const BlockSizes& size : sizes) {
        SCOPED_TRACE("blocks of " + std::to_string(size.added) + ", joined below " +
                     std::to_string(size.joinBelow));
        std::mt19937 random(unsigned(size.added));
        Document document(size);
        std::string model = "a first text\r\nof two lines";
        document.assign(model);
        std::size_t mostPieces = 0;
        for (int step = 0; step < 3000; ++step) {
            const ByteOffset at = randomPlace(random, model);
            const bool inserting = random() % 3 != 0 || model.empty();
            if (inserting) {
                const std::string bytes = randomBytes(random, random() % 8 == 0 ? 40 : 5);
                document.insert(at, bytes);
                insertInto(model, at, bytes);
            } else {
                const ByteOffset to =
                    at + random() % (std::min<std::size_t>(endOf(model) - at, 30) + 1);
                document.erase(at, to);
                eraseFrom(model, at, to);
            }
            mostPieces = std::max(mostPieces, document.pieceCount());
            // No two short pieces are neighbours: at most one for each joinBelow bytes and
            // one short one beside each of them.
            ASSERT_LE(document.pieceCount(), 2 * (model.size() / size.joinBelow) + 1);
            if (model.size() > 3000) {
                document.erase(ByteOffset(100), endOf(model));
                eraseFrom(model, ByteOffset(100), endOf(model));
            }
            ASSERT_NO_FATAL_FAILURE(expectSame(document, model)) << "step " << step;
        }
        if (size.joinBelow <= 8) {
            EXPECT_GT(mostPieces, 3u) << "the pieces were never split";
        }
        document.erase(ByteOffset(0), document.length());
        EXPECT_EQ(document.pieceCount(), 0u);
        ASSERT_NO_FATAL_FAILURE(expectSame(document, ""));
    }
}

// Each way a piece changes, one after the other.
TEST(Document, PiecesAreSplitEmptiedAndJoined)
{
    Document document(BlockSizes{64, 4});
    document.assign("0123456789abcdef");
    const struct {
        const char* name;
        void (*change)(Document&);
        std::vector<std::string_view> pieces;
    } steps[] = {
        {"an insert within a piece splits it",
         [](Document& d) { d.insert(ByteOffset(8), "XYZW"); },
         {"01234567", "XYZW", "89abcdef"}},
        {"an erase of a whole piece empties it",
         [](Document& d) { d.erase(ByteOffset(8), ByteOffset(12)); },
         {"01234567", "89abcdef"}},
        {"an erase that leaves two short pieces joins them",
         [](Document& d) { d.erase(ByteOffset(2), ByteOffset(14)); },
         {"01ef"}},
        {"an insert among short pieces joins them",
         [](Document& d) { d.insert(ByteOffset(1), "x"); },
         {"0x1ef"}},
        {"an erase of everything leaves no piece",
         [](Document& d) { d.erase(ByteOffset(0), ByteOffset(5)); },
         {}},
    };
    std::string model;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(document);
        EXPECT_EQ(piecesOf(document.text()), step.pieces);
        model.clear();
        for (const std::string_view piece : step.pieces)
            model += piece;
        ASSERT_NO_FATAL_FAILURE(expectSame(document, model));
    }
}

// A paste, a key elsewhere, and both undone, again and again: each block that no piece holds
// any more goes back, so the blocks do not pile up.
TEST(Document, ABlockThatHoldsNothingGoesBack)
{
    Document document(BlockSizes{64, 1});
    const std::string text(200, 't');
    document.assign(text);
    const std::string paste(1000, 'p');
    for (int round = 0; round < 50; ++round) {
        document.insert(ByteOffset(10), paste); // a block of its own
        document.insert(ByteOffset(150), "k");  // the paste's block is full: another
        ASSERT_LE(document.blockCount(), 3u) << "round " << round;
        document.erase(ByteOffset(150), ByteOffset(151));
        document.erase(ByteOffset(10), ByteOffset(10) + paste.size());
        ASSERT_NO_FATAL_FAILURE(expectSame(document, text)) << "round " << round;
        ASSERT_LE(document.blockCount(), 2u) << "round " << round;
    }
}

// Typing on at one place, and Backspace there, only grow and shrink its piece: no piece is
// added per key, and what Backspace took is the room the next key fills.
TEST(Document, TypingOnAtOnePlaceGrowsOnePiece)
{
    Document document(BlockSizes{64, 1});
    document.assign("0123456789");
    document.insert(ByteOffset(4), "a");
    ASSERT_EQ(document.pieceCount(), 3u);
    std::string model = "0123a456789";
    ByteOffset caret = ByteOffset(5);
    for (int key = 0; key < 200; ++key) {
        if (key % 5 == 4) {
            document.erase(caret - 1, caret);
            eraseFrom(model, caret - 1, caret);
            --caret;
        } else {
            document.insert(caret, "b");
            insertInto(model, caret++, "b");
        }
        ASSERT_NO_FATAL_FAILURE(expectSame(document, model)) << "key " << key;
    }
    // One piece for each added block that filled up, and the two the first key split the text
    // into.
    EXPECT_LE(document.pieceCount(), 3u + model.size() / 64 + 1);
}

// One scan finds the line starts and counts the breaks that are not CR LF, however the lines
// are spread: a first stretch without breaks must not leave too little room for the rest.
TEST(LineStarts, AScanFindsTheStartsAndAnyBreakThatIsNotCrLf)
{
    std::string sparseThenDense = std::string(70'000, 'x');
    for (int i = 0; i < 50'000; ++i)
        sparseThenDense += "ab\r\n";
    const struct {
        const char* name;
        std::string text;
        std::size_t loneBreaks;
    } cases[] = {
        {"empty", "", 0},
        {"one line", "abc", 0},
        {"CR LF breaks", "a\r\nb\r\n\r\n", 0},
        {"lone LF", "a\nb", 1},
        {"lone CR", "a\rb", 1},
        {"CR at the end", "a\r\nb\r", 1},
        {"LF at the start", "\na", 1},
        {"CR before a CR LF", "a\r\r\nb", 1},
        {"LF after a CR LF", "a\r\n\nb", 1},
        {"LF CR", "\n\r", 2},
        {"breaks only after 64 KB", sparseThenDense, 0},
        {"CR LF across 64 bytes", std::string(63, 'x') + "\r\nb", 0},
        {"lone CR ending 64 bytes", std::string(63, 'x') + "\rb", 1},
        {"lone LF starting the next 64", std::string(64, 'x') + "\nb", 1},
        {"CR LF ending the text at 128 bytes", std::string(126, 'x') + "\r\n", 0},
        {"lone CR as the 128th byte", std::string(127, 'x') + "\r", 1},
        {"lone CR as the 64th byte, the last", std::string(63, 'x') + "\r", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectScannedAsThePlainWay(c.text, c.loneBreaks);
    }
}

// The breaks that are not CR LF, the plain way: LFs without a CR before, CRs without an LF after.
std::size_t modelLoneBreaks(const std::string& text)
{
    std::size_t lone = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        lone += text[i] == '\n' && (i == 0 || text[i - 1] != '\r');
        lone += text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n');
    }
    return lone;
}

// Texts of every length up to a few blocks, dense in CR and LF, their breaks at every place.
TEST(LineStarts, AScanAgreesWithThePlainWayOnRandomTexts)
{
    // Every other text has lone CRs and LFs among its CR LFs; the rest have none.
    static constexpr std::string_view pieces[] = {"x", "\r\n", "yz", "\r\n\r\n", "\r", "\n"};
    std::mt19937 random(20261217);
    for (int round = 0; round < 3000; ++round) {
        const std::size_t kinds = round % 2 == 0 ? 4 : 6;
        std::string text;
        while (text.size() < std::size_t(round % 300))
            text += pieces[random() % kinds];
        SCOPED_TRACE(testing::PrintToString(text));
        expectScannedAsThePlainWay(text, modelLoneBreaks(text));
    }
}

// A large text is scanned in parts at once; whatever falls where they meet, the result is that
// of one scan. Short lines around the middle, shifted by one byte and by two, put a CR LF across
// every place the parts could meet.
// A long scan tells of itself every 16 MB of the half its caller scans, and what that raises
// ends it, with the other half's thread waited for.
TEST(LineStarts, ALongScanHearsFromItsCallerWhoMayEndIt)
{
    std::string text;
    while (text.size() < 80 * 1024 * 1024)
        text += "<p>ett stycke</p>\r\n";
    int calls = 0;
    const skrivia::edit::LineStarts scan = skrivia::edit::scanLineStarts(text, [&] { ++calls; });
    EXPECT_EQ(calls, 2); // 40 MB on the caller's side
    EXPECT_EQ(scan.index.lineCount(), modelLineStarts(text).size());

    struct Ended {};
    calls = 0;
    const auto endAtFirst = [&] {
        if (++calls == 1)
            throw Ended();
    };
    EXPECT_THROW(skrivia::edit::scanLineStarts(text, endAtFirst), Ended);
    EXPECT_EQ(calls, 1);
}

TEST(LineStarts, ALargeTextGivesWhatOneScanGives)
{
    const std::string side(5 * 1024 * 1024, 'a');
    std::string middle;
    while (middle.size() < 300 * 1024)
        middle += "x\r\n";
    for (const std::size_t shift : {0, 1, 2}) {
        const std::string crLfOnly = std::string(shift, 'a') + side + middle + side;
        std::string loneLfLate = crLfOnly;
        loneLfLate[crLfOnly.size() - 10] = '\n';
        std::string loneCrEarly = crLfOnly;
        loneCrEarly[10] = '\r';
        const struct {
            const char* name;
            std::string text;
            std::size_t loneBreaks;
        } cases[] = {
            {"CR LF only", crLfOnly, 0},
            {"CR LF only, ending in a CR LF", crLfOnly + "\r\n", 0},
            {"a lone LF near the end", loneLfLate, 1},
            {"a lone CR near the start", loneCrEarly, 1},
            {"a lone CR at the end", crLfOnly + "\r", 1},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", shifted by " + std::to_string(shift));
            expectScannedAsThePlainWay(c.text, c.loneBreaks);
        }
    }
}

skrivia::text::LoadedBytes loadedBlock(std::size_t front, const std::string& text)
{
    skrivia::text::LoadedBytes loaded{skrivia::text::MemoryBlock(front + text.size() + 7), front,
                                      text.size()};
    text.copy(loaded.block.data() + front, text.size());
    return loaded;
}

// A loaded file's block becomes the document's: its bytes stay where they were read, and
// inserts around them go to blocks of their own.
TEST(Document, AdoptsALoadedBlockWhereItLies)
{
    Document document(tinyBlocks);
    document.assign("old\r\ntext");
    const std::string text = "first\r\nsecond\r\n\r\nlast";
    skrivia::text::LoadedBytes loaded = loadedBlock(16, text);
    const char* const readInto = loaded.text().data();
    document.adopt(std::move(loaded), skrivia::edit::scanLineStarts(text));
    expectSame(document, text);
    EXPECT_EQ(piecesOf(document.text()).front().data(), readInto);

    const std::string typed(16, 'x');
    document.insert(ByteOffset(0), typed);
    expectSame(document, typed + text);
    EXPECT_EQ(piecesOf(document.text()).back().data(), readInto);
    document.insert(ByteOffset(typed.size() + 5), "y");
    expectSame(document, typed + "first" + "y" + text.substr(5));
    EXPECT_EQ(piecesOf(document.text())[1].data(), readInto);
    EXPECT_EQ(piecesOf(document.text())[3].data(), readInto + 5);
    document.check();

    document.adopt(loadedBlock(0, ""), skrivia::edit::scanLineStarts(""));
    expectSame(document, "");
}

TEST(Document, RefusesToGrowBeyondItsCapacityAndChangesNothing)
{
    Document document;
    document.assign("12345");
    document.setCapacity(8);
    try {
        document.insert(ByteOffset(2), "abcd");
        FAIL() << "an insert beyond the capacity went through";
    } catch (const skrivia::text::Error& error) {
        EXPECT_STREQ(error.what(), "Text exceeds memo capacity");
    }
    EXPECT_THROW(document.assign("123456789"), skrivia::text::Error);
    EXPECT_THROW(
        document.adopt(loadedBlock(4, "123456789"), skrivia::edit::scanLineStarts("123456789")),
        skrivia::text::Error);
    EXPECT_TRUE(document.text().equals("12345"));
    document.insert(ByteOffset(5), "678"); // exactly the capacity
    EXPECT_TRUE(document.text().equals("12345678"));
}

} // namespace
