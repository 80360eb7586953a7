#include "edit/ViewSearch.h"

#include "edit/Document.h"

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

TEST(ViewSearch, AnEmptyNeedleFindsNothing)
{
    Document document;
    document.assign("abc");
    EXPECT_EQ(findFirst(document.text(), "", CaseMode::Match), std::nullopt);
}

} // namespace
