#include "MemoSearch.h"

#include "CodePageText.h"
#include "LongWork.h"
#include "edit/ViewSearch.h"
#include "text/LineBreaks.h"

#include <algorithm>

namespace {

using skrivia::edit::ByteOffset;
using skrivia::edit::TextView;

// The search goes through the text this much at a time, so that a long one can show it works.
constexpr std::size_t searchPiece = std::size_t(64) << 20;

} // namespace

std::optional<MemoMatch> findInMemo(const TMemo& memo, const Utf8Text& findText, bool matchCase,
                                    std::int64_t from)
{
    using skrivia::text::CaseMode;
    const std::optional<std::string> inCodePage = exactCodePageFromUtf8(findText);
    if (!inCodePage)
        return std::nullopt;
    // A line break pasted into the search, in whatever form, is sought as the text holds one.
    const std::string needle = skrivia::text::convertLineBreaks(*inCodePage);
    if (needle.empty())
        return std::nullopt;
    const CaseMode mode = matchCase ? CaseMode::Match : CaseMode::Fold;
    const TextView text = memo.Text();
    LongWork work(memo, LongWork::Kind::search);
    // Each piece reaches needle.size() - 1 bytes into the next, so that a match across their
    // seam is found in the first.
    for (auto start = ByteOffset(std::max<std::int64_t>(from, 0)); start < text.end();
         start += searchPiece) {
        const ByteOffset end = std::min(text.end(), start + searchPiece + needle.size() - 1);
        if (const auto found =
                skrivia::edit::findFirst(text.slice(ByteOffset(), end), needle, mode, start))
            return MemoMatch{std::int64_t(found->index()), std::int64_t(needle.size())};
        work.moved(start.index(), text.size());
    }
    return std::nullopt;
}
