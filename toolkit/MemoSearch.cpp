#include "MemoSearch.h"

#include "CodePageText.h"
#include "edit/ViewSearch.h"
#include "text/LineBreaks.h"

#include <algorithm>

std::optional<MemoMatch> findInMemo(const TMemo& memo, std::string_view findText, bool matchCase,
                                    std::int64_t from)
{
    using skrivia::text::CaseMode;
    const std::optional<std::string> inCodePage = exactCodePageFromUtf8(findText);
    if (!inCodePage)
        return std::nullopt;
    // A line break pasted into the search, in whatever form, is sought as the text holds one.
    const std::string needle = skrivia::text::convertLineBreaks(*inCodePage);
    const auto found =
        skrivia::edit::findFirst(memo.Text(), needle, matchCase ? CaseMode::Match : CaseMode::Fold,
                                 std::size_t(std::max<std::int64_t>(from, 0)));
    if (!found)
        return std::nullopt;
    return MemoMatch{std::int64_t(*found), std::int64_t(needle.size())};
}
