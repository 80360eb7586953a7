/*
 * Carries reader character positions to and from Qt's int offsets, and reads the text between two
 * positions by turning the document's bytes into reader characters.
 */
#include "MemoCharacters.h"

#include "MemoText.h"

#include <algorithm>
#include <climits>

namespace memo_characters {

int asInt(ReaderCharacter character)
{
    return int(std::min<std::size_t>(character.index(), INT_MAX));
}

ReaderCharacter readerCharacter(int offset)
{
    return ReaderCharacter(offset < 0 ? 0 : std::size_t(offset));
}

QString textBetween(const Document& document, ReaderCharacter from, ReaderCharacter to)
{
    to = std::min(to, characterEnd(document));
    // A range that is empty or reversed once clamped, such as one starting past the end, reads
    // nothing.
    if (from >= to)
        return QString();
    return memo_text::textForReader(
        document.text().copy(byteOf(document, from), byteOf(document, to)));
}

} // namespace memo_characters
