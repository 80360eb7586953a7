#include "ReaderCharacters.h"

#include "Document.h"

namespace skrivia::edit {

namespace {

// Every line but the first follows a CR LF: two bytes, one character.
std::size_t breaksBefore(LineNumber line)
{
    return line.index();
}

} // namespace

ReaderCharacter characterEnd(const Document& document)
{
    return ReaderCharacter(document.size() - breaksBefore(document.lastLine()));
}

ReaderCharacter characterOf(const Document& document, ByteOffset byte)
{
    const ByteOffset at = document.clamp(byte);
    return ReaderCharacter(at.index() - breaksBefore(document.lineOf(at)));
}

ByteOffset byteOf(const Document& document, ReaderCharacter character)
{
    if (character >= characterEnd(document))
        return document.length();
    // A line's first character is its start less the breaks before it, which grows with every
    // line: the last line that starts at or before the character holds it.
    LineNumber low{0};
    LineNumber high{document.lineCount()};
    while (high - low > 1) {
        const LineNumber middle = low + (high - low) / 2;
        if (ReaderCharacter(document.lineStart(middle).index() - breaksBefore(middle)) <= character)
            low = middle;
        else
            high = middle;
    }
    return ByteOffset(character.index() + breaksBefore(low));
}

} // namespace skrivia::edit
