#include "edit/ViewSearch.h"

#include "edit/Document.h"
#include "edit/PieceSearch.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

using skrivia::edit::ByteOffset;
using skrivia::edit::Document;
using skrivia::text::CaseMode;

namespace {

std::optional<ByteOffset> expected(const std::string& text, const std::string& needle,
                                   CaseMode mode, ByteOffset from)
{
    if (from >= text.size())
        return std::nullopt;
    const std::size_t found =
        skrivia::text::findFirst(std::string_view(text).substr(from), needle, mode);
    return found ? std::optional<ByteOffset>(from + found - 1) : std::nullopt;
}

// The document with its gap at gapAt: the text split into two pieces there.
void splitAt(Document& document, const std::string& text, ByteOffset gapAt)
{
    document.assign(text);
    document.insert(gapAt, "x");
    document.erase(gapAt, gapAt + 1);
    ASSERT_EQ(document.text().first().size(), gapAt);
}

// Every gap position and every start against text::findFirst on the plain string: matches in
// either piece, across the seam, before the start, and none.
TEST(ViewSearch, AgreesWithTheSearchOnOnePiece)
{
    const std::string text = "Abc abC<b>ab\r\nABCabc\xE5";
    const std::string needles[] = {
        "abc", "ABC", "c a", "b>a", "\r\n", "\xE5", "abc\xE5", "zz", "Abc abC<b>ab\r\nABCabc\xE5",
        "c"};
    Document document;
    for (ByteOffset gapAt = 0; gapAt <= text.size(); ++gapAt) {
        ASSERT_NO_FATAL_FAILURE(splitAt(document, text, gapAt));
        for (const std::string& needle : needles) {
            for (const CaseMode mode : {CaseMode::Fold, CaseMode::Match}) {
                for (ByteOffset from = 0; from <= text.size() + 1; ++from) {
                    EXPECT_EQ(findFirst(document.text(), needle, mode, from),
                              expected(text, needle, mode, from))
                        << "gap " << gapAt << " needle " << needle << " from " << from;
                }
            }
        }
    }
}

// The piece search's rounds of sixty-four against text::findFirst: pieces long enough for
// several rounds and a tail, bytes that differ from each other only by the case bit, and
// needles taken from the piece (in either case) so that most of them are there.
TEST(PieceSearch, AgreesWithTextFindFirst)
{
    static constexpr char alphabet[] = {'a', 'A', 'b',    'B',    '@', '`',
                                        '[', '{', '\xE0', '\xC0', ' ', '\r'};
    std::mt19937 random(5);
    for (int round = 0; round < 3000; ++round) {
        std::string piece(random() % 400, 'a');
        for (char& byte : piece)
            byte = alphabet[random() % (random() % 2 ? 4 : sizeof alphabet)];
        std::string needle;
        if (!piece.empty() && random() % 4 != 0) {
            const std::size_t at = random() % piece.size();
            needle = piece.substr(at, 1 + random() % 6);
            for (char& byte : needle) {
                if (random() % 3 == 0 &&
                    ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')))
                    byte = char(byte ^ 0x20);
            }
        } else {
            needle.resize(1 + random() % 4);
            for (char& byte : needle)
                byte = alphabet[random() % sizeof alphabet];
        }
        for (const CaseMode mode : {CaseMode::Fold, CaseMode::Match}) {
            const std::size_t reference = skrivia::text::findFirst(piece, needle, mode);
            const auto found = skrivia::edit::findInPiece(piece, needle, mode);
            ASSERT_EQ(found ? *found + 1 : 0, reference) << "round " << round;
        }
    }
}

TEST(ViewSearch, AnEmptyNeedleFindsNothing)
{
    Document document;
    document.assign("abc");
    EXPECT_EQ(findFirst(document.text(), "", CaseMode::Match), std::nullopt);
}

} // namespace
