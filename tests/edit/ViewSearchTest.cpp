/*
 * Checks the edit layer's findFirst over a Document's text, which may be stored in many pieces,
 * against text::findFirst on the same bytes as one string. The document is rebuilt with pieces
 * ending at chosen seams, and every needle, case mode and start offset is compared. An empty
 * needle must find nothing.
 */
#include "edit/ViewSearch.h"
#include "PositionPrinters.h"

#include "edit/Document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

using skrivia::edit::ByteOffset;
using skrivia::edit::Document;
using skrivia::text::CaseMode;

namespace {

// text::findFirst returns 0 for no match and otherwise a 1-based position in the searched suffix.
// For example, a match right at from = 5 gives 1, which is mapped back to offset 5. A start at or
// past the end gives nothing, without searching.
std::optional<ByteOffset> expected(const std::string& text, const std::string& needle,
                                   CaseMode mode, ByteOffset from)
{
    if (from.index() >= text.size())
        return std::nullopt;
    const std::size_t found =
        skrivia::text::findFirst(std::string_view(text).substr(from.index()), needle, mode);
    return found ? std::optional<ByteOffset>(from + found - 1) : std::nullopt;
}

// The document's text in pieces that end at each of seams: a piece for each stretch between
// them, blocks too small for any to be joined.
void splitAt(Document& document, const std::string& text, const std::vector<ByteOffset>& seams)
{
    // Each stretch is inserted on its own, so that with the one-byte blocks of the caller's
    // document every seam stays a piece boundary.
    document.assign("");
    ByteOffset at;
    for (const ByteOffset seam : seams) {
        // seam - at is the stretch's length; a seam at 0 inserts nothing.
        document.insert(at, text.substr(at.index(), seam - at));
        at = seam;
    }
    document.insert(at, text.substr(at.index()));
    ASSERT_TRUE(document.text().equals(text));
    std::size_t pieces = 0;
    document.text().forEachPiece([&pieces](std::string_view) { ++pieces; });
    // Only seams strictly inside the text start a new piece, and a non-empty text adds one piece
    // for its first stretch. For example, a single seam at 3 gives 2 pieces, while a seam at 0 or
    // at the end gives 1.
    ASSERT_EQ(pieces, std::size_t(std::count_if(seams.begin(), seams.end(),
                                                [&](ByteOffset seam) {
                                                    return seam > ByteOffset() &&
                                                           seam.index() < text.size();
                                                })) +
                          (text.empty() ? 0 : 1));
}

// Every seam position, and pieces of one and two bytes, against text::findFirst on the plain
// string from every start: matches in one piece, across one seam or across several, before
// the start, and none.
TEST(ViewSearch, AgreesWithTheSearchOnOnePiece)
{
    // Mixed case, a CR LF and a byte above 127 at the end, so needles can match at the last byte.
    const std::string text = "Abc abC<b>ab\r\nABCabc\xE5";
    const std::string needles[] = {
        "abc", "ABC", "c a", "b>a", "\r\n", "\xE5", "abc\xE5", "zz", "Abc abC<b>ab\r\nABCabc\xE5",
        "c"};
    std::vector<std::vector<ByteOffset>> splits;
    // A single seam at every offset, both ends included.
    for (ByteOffset seam; seam.index() <= text.size(); ++seam)
        splits.push_back({seam});
    // Seams every one, two and three bytes, so matches span several pieces.
    for (const std::size_t step : {1, 2, 3}) {
        std::vector<ByteOffset> seams;
        for (ByteOffset seam(step); seam.index() < text.size(); seam += step)
            seams.push_back(seam);
        splits.push_back(seams);
    }
    Document document(skrivia::edit::BlockSizes{1, 1});
    for (const std::vector<ByteOffset>& seams : splits) {
        ASSERT_NO_FATAL_FAILURE(splitAt(document, text, seams));
        for (const std::string& needle : needles) {
            for (const CaseMode mode : {CaseMode::Fold, CaseMode::Match}) {
                // Goes one past the end, so starts beyond the text are checked to find nothing.
                for (ByteOffset from; from.index() <= text.size() + 1; ++from) {
                    EXPECT_EQ(findFirst(document.text(), needle, mode, from),
                              expected(text, needle, mode, from))
                        << "first seam " << seams.front() << " of " << seams.size() << " needle "
                        << needle << " from " << from;
                }
            }
        }
    }
}

TEST(ViewSearch, AnEmptyNeedleFindsNothing)
{
    Document document;
    document.assign("abc");
    // An empty needle gives nothing rather than a match at the start.
    EXPECT_EQ(findFirst(document.text(), "", CaseMode::Match), std::nullopt);
}

} // namespace
