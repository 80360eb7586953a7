#include "MemoCharacters.h"

#include "MemoText.h"

#include <algorithm>

namespace memo_characters {

using skrivia::edit::LineNumber;

namespace {

// Every line but the first follows a CR LF: two bytes, one character.
std::size_t breaksBefore(LineNumber line)
{
    return line.index();
}

} // namespace

std::size_t characterCount(const Document& document)
{
    return document.length() - (document.lineCount() - 1);
}

std::size_t characterOf(const Document& document, ByteOffset byte)
{
    const ByteOffset at = document.clamp(byte);
    return at - breaksBefore(document.lineOf(at));
}

ByteOffset byteOf(const Document& document, std::size_t character)
{
    if (character >= characterCount(document))
        return document.length();
    // A line's first character is its start less the breaks before it, which grows with every
    // line: the last line that starts at or before the character holds it.
    LineNumber low{0};
    LineNumber high{document.lineCount()};
    while (high - low > 1) {
        const LineNumber middle = low + (high - low) / 2;
        if (document.lineStart(middle) - breaksBefore(middle) <= character)
            low = middle;
        else
            high = middle;
    }
    return character + breaksBefore(low);
}

QString textBetween(const Document& document, std::size_t from, std::size_t to)
{
    to = std::min(to, characterCount(document));
    if (from >= to)
        return QString();
    return memo_text::textForReader(
        document.text().copy(byteOf(document, from), byteOf(document, to)));
}

} // namespace memo_characters
