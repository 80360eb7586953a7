#include "edit/Document.h"

#include "text/Error.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

using skrivia::edit::ByteOffset;
using skrivia::edit::Document;
using skrivia::edit::EditEvent;
using skrivia::edit::EditObserver;

namespace {

// Line starts found the plain way: after every CR LF.
std::vector<ByteOffset> modelLineStarts(const std::string& text)
{
    std::vector<ByteOffset> starts{0};
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\r' && text[i + 1] == '\n')
            starts.push_back(i + 2);
    }
    return starts;
}

// A scan's line starts are the model's, and it tells whether every break is CR LF.
void expectScannedAsThePlainWay(const std::string& text, bool onlyCrLf)
{
    const skrivia::edit::LineStarts scan = skrivia::edit::scanLineStarts(text);
    EXPECT_EQ(scan.onlyCrLf, onlyCrLf);
    const std::vector<ByteOffset> expected = modelLineStarts(text);
    ASSERT_EQ(scan.starts.size(), expected.size());
    for (std::size_t line = 0; line < expected.size(); ++line)
        ASSERT_EQ(scan.starts[line], expected[line]) << line;
}

void expectSame(const Document& document, const std::string& model)
{
    ASSERT_NO_THROW(document.check());
    ASSERT_TRUE(document.text().equals(model));
    const std::vector<ByteOffset> starts = modelLineStarts(model);
    ASSERT_EQ(document.lineCount(), starts.size());
    for (std::size_t line = 0; line < starts.size(); ++line) {
        ASSERT_EQ(document.lineStart(line), starts[line]);
        const ByteOffset end = line + 1 < starts.size() ? starts[line + 1] - 2 : model.size();
        ASSERT_EQ(document.lineEnd(line), end);
    }
    for (ByteOffset offset = 0; offset <= model.size(); ++offset) {
        const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
        ASSERT_EQ(document.lineOf(offset), std::size_t(after - starts.begin()) - 1) << offset;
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
        {"a character", "xy", [](Document& d) { d.erase(1, 2); }, "y"},
        {"a line break and a NUL", std::string("a\r\n\0b", 5), [](Document& d) { d.erase(1, 4); },
         std::string("\r\n\0", 3)},
        {"more than is kept", large, [](Document& d) { d.erase(0, d.length()); },
         std::string(EditEvent::erasedKept, 'a')},
        {"the whole text replaced", "old", [](Document& d) { d.assign("new"); }, "old"},
        {"an insert erases nothing", "ab", [](Document& d) { d.insert(1, "x"); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document document;
        document.assign(c.text);
        document.insert(document.length(), "z"); // the gap moves: the erase reads both pieces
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
        const ByteOffset at = random() % (model.size() + 1);
        if (random() % 3 != 0 || model.empty()) {
            const std::string bytes = randomBytes(random, 6);
            document.insert(at, bytes);
            model.insert(at, bytes);
        } else {
            const ByteOffset to = at + random() % std::min<std::size_t>(model.size() - at + 1, 8);
            document.erase(at, to);
            model.erase(at, to - at);
        }
        if (step % 500 == 0) {
            model = randomBytes(random, 200);
            document.assign(model);
        }
        ASSERT_NO_FATAL_FAILURE(expectSame(document, model)) << "step " << step;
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
        {"a CR LF typed", "ab", true, 1, 0, "\r\n", 0, 1},
        {"an LF after a lone CR", "a\rb", true, 2, 0, "\n", 0, 1},
        {"a CR before a lone LF", "a\nb", true, 1, 0, "\r", 0, 1},
        {"bytes put inside a CR LF", "a\r\nb", true, 2, 0, "x", 1, 0},
        {"a CR LF inside a CR LF", "a\r\nb", true, 2, 0, "\n\r", 1, 2},
        {"no break in plain bytes", "a\r\nb", true, 0, 0, "cd", 0, 0},
        {"a CR LF erased", "a\r\nb", false, 1, 3, "", 1, 0},
        {"the CR of a pair erased", "a\r\nb", false, 1, 2, "", 1, 0},
        {"the LF of a pair erased", "a\r\nb", false, 2, 3, "", 1, 0},
        {"the bytes between a CR and an LF erased", "a\rxy\nb", false, 2, 4, "", 0, 1},
        {"two lines erased, a pair joined", "\r1\r\n2\r\n\n", false, 1, 7, "", 2, 1},
    };
    for (const BreakCase& c : cases) {
        Document document;
        document.assign(c.before);
        EventLog log;
        document.addObserver(&log);
        std::string model = c.before;
        if (c.insert) {
            document.insert(c.at, c.bytes);
            model.insert(c.at, c.bytes);
        } else {
            document.erase(c.at, c.to);
            model.erase(c.at, c.to - c.at);
        }
        document.removeObserver(&log);
        ASSERT_EQ(log.events.size(), 1u) << c.name;
        EXPECT_EQ(log.events[0].linesRemoved, c.linesRemoved) << c.name;
        EXPECT_EQ(log.events[0].linesAdded, c.linesAdded) << c.name;
        EXPECT_EQ(log.events[0].firstLine, 0u) << c.name;
        EXPECT_NO_FATAL_FAILURE(expectSame(document, model)) << c.name;
    }
}

TEST(Document, ClampKeepsOffsetsWithinTheTextAndOutOfABreak)
{
    Document document;
    document.assign("a\r\nb");
    EXPECT_EQ(document.clamp(0), 0u);
    EXPECT_EQ(document.clamp(1), 1u); // before the CR
    EXPECT_EQ(document.clamp(2), 1u); // between CR and LF: the CR
    EXPECT_EQ(document.clamp(3), 3u);
    EXPECT_EQ(document.clamp(99), 4u);
}

TEST(Document, ContiguousTextIsTheWholeText)
{
    Document document;
    document.assign("hello world");
    document.insert(5, ",");
    EXPECT_EQ(document.text().first(), "hello,");
    EXPECT_EQ(document.contiguousText(), "hello, world");
    EXPECT_EQ(document.text().second(), "");
    document.check();
}

// One scan finds the line starts and whether every break is CR LF, however the lines are
// spread: a first stretch without breaks must not leave too little room for the rest.
TEST(LineStarts, AScanFindsTheStartsAndAnyBreakThatIsNotCrLf)
{
    std::string sparseThenDense = std::string(70'000, 'x');
    for (int i = 0; i < 50'000; ++i)
        sparseThenDense += "ab\r\n";
    const struct {
        const char* name;
        std::string text;
        bool onlyCrLf;
    } cases[] = {
        {"empty", "", true},
        {"one line", "abc", true},
        {"CR LF breaks", "a\r\nb\r\n\r\n", true},
        {"lone LF", "a\nb", false},
        {"lone CR", "a\rb", false},
        {"CR at the end", "a\r\nb\r", false},
        {"LF at the start", "\na", false},
        {"CR before a CR LF", "a\r\r\nb", false},
        {"LF after a CR LF", "a\r\n\nb", false},
        {"breaks only after 64 KB", sparseThenDense, true},
        {"CR LF across 64 bytes", std::string(63, 'x') + "\r\nb", true},
        {"lone CR ending 64 bytes", std::string(63, 'x') + "\rb", false},
        {"lone LF starting the next 64", std::string(64, 'x') + "\nb", false},
        {"CR LF ending the text at 128 bytes", std::string(126, 'x') + "\r\n", true},
        {"lone CR as the 128th byte", std::string(127, 'x') + "\r", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectScannedAsThePlainWay(c.text, c.onlyCrLf);
    }
}

// Every break CR LF, the plain way: no LF without a CR before it, no CR without an LF after it.
bool modelOnlyCrLf(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
            return false;
    }
    return true;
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
        expectScannedAsThePlainWay(text, modelOnlyCrLf(text));
    }
}

// A large text is scanned in parts at once; whatever falls where they meet, the result is that
// of one scan. Short lines around the middle, shifted by one byte and by two, put a CR LF across
// every place the parts could meet.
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
            bool onlyCrLf;
        } cases[] = {
            {"CR LF only", crLfOnly, true},
            {"CR LF only, ending in a CR LF", crLfOnly + "\r\n", true},
            {"a lone LF near the end", loneLfLate, false},
            {"a lone CR near the start", loneCrEarly, false},
            {"a lone CR at the end", crLfOnly + "\r", false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", shifted by " + std::to_string(shift));
            expectScannedAsThePlainWay(c.text, c.onlyCrLf);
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

// A loaded file's block becomes the buffer: its bytes stay where they were read, and the room
// in front of them is the gap, so that typing at the start moves nothing until it is full.
TEST(Document, AdoptsALoadedBlockWhereItLies)
{
    Document document;
    document.assign("old\r\ntext");
    const std::string text = "first\r\nsecond\r\n\r\nlast";
    skrivia::text::LoadedBytes loaded = loadedBlock(16, text);
    const char* const readInto = loaded.text().data();
    document.adopt(std::move(loaded), skrivia::edit::scanLineStarts(text));
    expectSame(document, text);
    EXPECT_EQ(document.text().second().data(), readInto);

    const std::string typed(16, 'x');
    document.insert(0, typed);
    expectSame(document, typed + text);
    EXPECT_EQ(document.text().second().data(), readInto);
    document.insert(3, "y"); // beyond the room: the buffer grows
    expectSame(document, "xxxy" + typed.substr(3) + text);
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
        document.insert(2, "abcd");
        FAIL() << "an insert beyond the capacity went through";
    } catch (const skrivia::text::Error& error) {
        EXPECT_STREQ(error.what(), "Text exceeds memo capacity");
    }
    EXPECT_THROW(document.assign("123456789"), skrivia::text::Error);
    EXPECT_THROW(
        document.adopt(loadedBlock(4, "123456789"), skrivia::edit::scanLineStarts("123456789")),
        skrivia::text::Error);
    EXPECT_TRUE(document.text().equals("12345"));
    document.insert(5, "678"); // exactly the capacity
    EXPECT_TRUE(document.text().equals("12345678"));
}

} // namespace
