// Text another program pastes, converted piece by piece as it arrives: the same bytes as the
// whole text converted at once, wherever the pieces are cut, and refused as soon as what has
// come or been promised would not fit the memory.
#include "text/PastedText.h"
#include "text/AvailableMemory.h"
#include "text/Error.h"
#include "text/InputText.h"
#include "text/MemoryRoom.h"
#include "text/Utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace skrivia::text;

constexpr std::size_t MB = std::size_t(1) << 20;

std::string pasted(PastedEncoding encoding, const std::vector<std::string>& pieces)
{
    PastedText text(encoding, 0);
    for (const std::string& piece : pieces)
        text.add(piece);
    return text.finish();
}

TEST(PastedText, ConvertsCharactersAndBreaksCutBetweenPieces)
{
    const struct {
        const char* name;
        PastedEncoding encoding;
        std::vector<std::string> pieces;
        std::string bytes;
    } cases[] = {
        {"one piece", PastedEncoding::Utf8, {"abc"}, "abc"},
        {"LF as CR LF", PastedEncoding::Utf8, {"a\nb"}, "a\r\nb"},
        {"CR LF cut between pieces: one break", PastedEncoding::Utf8, {"a\r", "\nb"}, "a\r\nb"},
        {"a CR that ends the text", PastedEncoding::Utf8, {"a\r"}, "a\r\n"},
        {"two lone CRs across pieces", PastedEncoding::Utf8, {"\r", "\r"}, "\r\n\r\n"},
        {"å cut in two", PastedEncoding::Utf8, {"\xC3", "\xA5"}, "\xE5"},
        {"€ cut in three", PastedEncoding::Utf8, {"\xE2", "\x82", "\xAC"}, "\x80"},
        {"a character beyond the plane cut in two",
         PastedEncoding::Utf8,
         {"\xF0\x9F", "\x98\x80!"},
         "?!"},
        {"a sequence the text never finishes", PastedEncoding::Utf8, {"a\xC3"}, "a?"},
        {"a byte that starts nothing", PastedEncoding::Utf8, {"\xFF", "b"}, "?b"},
        {"empty pieces", PastedEncoding::Utf8, {"", "a", ""}, "a"},
        {"Latin-1: å, a C1 control, an undefined byte",
         PastedEncoding::Latin1,
         {"\xE5\x80\x81"},
         "\xE5?\x81"},
        {"Latin-1 CR LF cut between pieces", PastedEncoding::Latin1, {"a\r", "\n"}, "a\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pasted(c.encoding, c.pieces), c.bytes);
    }
}

// Every cut of a text into two pieces gives what the whole text gives at once.
TEST(PastedText, EveryCutGivesTheWholeTextsBytes)
{
    const std::string text = "r\xC3\xA4ka\r\n\xE2\x82\xAC\r\r\n\n\xF0\x9F\x98\x80\xFF\xE2\x82 \xC3";
    const std::string whole = bytesFromInput(utf16FromUtf8(text));
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(pasted(PastedEncoding::Utf8, {text.substr(0, cut), text.substr(cut)}), whole);
    }
}

// What the kernel would otherwise end the program for: the memory available is the room less
// loadRoom's spare.
std::size_t machineWithRoom(std::size_t room)
{
    return room + (std::size_t(64) << 20);
}

TEST(PastedText, RefusesAPromiseOrPiecesThatWouldNotFit)
{
    const MemoryFigure figure(machineWithRoom(40 * MB));
    {
        SCOPED_TRACE("a promise larger than the room: refused before any piece");
        PastedText text(PastedEncoding::Utf8, 0);
        EXPECT_THROW(text.promise(200 * MB), Error);
    }
    {
        SCOPED_TRACE("the same promise in a small document that leaves room for it");
        PastedText text(PastedEncoding::Utf8, 0);
        EXPECT_NO_THROW(text.promise(10 * MB));
    }
    {
        SCOPED_TRACE("the document it goes into counts: its buffer may grow");
        PastedText text(PastedEncoding::Utf8, 30 * MB);
        EXPECT_THROW(text.promise(10 * MB), Error);
    }
    {
        SCOPED_TRACE("pieces with no promise: refused once what came would not fit");
        PastedText text(PastedEncoding::Utf8, 0);
        const std::string piece(MB, 'a');
        std::size_t received = 0;
        EXPECT_THROW(for (; received < 200 * MB; received += piece.size()) text.add(piece), Error);
        EXPECT_GT(received, 0u);
        EXPECT_LT(received, 40 * MB); // long before the whole text came
    }
}

TEST(PastedText, TakesAWholeTextThatFits)
{
    const MemoryFigure figure(machineWithRoom(400 * MB));
    PastedText text(PastedEncoding::Utf8, 0);
    text.promise(8 * MB);
    const std::string piece(MB, 'x');
    for (int i = 0; i < 10; ++i)
        text.add(piece);
    EXPECT_EQ(text.finish(), std::string(10 * MB, 'x'));
}

} // namespace
