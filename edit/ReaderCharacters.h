#pragma once
// A character as a screen reader counts it, against the document's byte offsets: each CR LF is
// one character (the line break it reads), every other byte one. AT-SPI's offsets count these,
// and so do UI Automation's character moves. The two counts part at the first CR LF, so a byte
// offset and a reader's character are kept apart by type: characterOf and byteOf are the one
// way between them. Both ways cost a lookup in the line index, never a walk over the text.
#include "Positions.h"

#include <compare>
#include <cstddef>

namespace skrivia::edit {

class Document;

// A reader's character, 0 for the first. It converts to neither a byte offset nor a plain
// number: a count of characters moves it, and two lie a count apart.
class ReaderCharacter {
public:
    constexpr ReaderCharacter() = default;
    constexpr explicit ReaderCharacter(std::size_t index) : index_(index) {}

    // Its place among the characters, for a platform's own number.
    constexpr std::size_t index() const { return index_; }

    constexpr auto operator<=>(const ReaderCharacter&) const = default;

    friend constexpr ReaderCharacter operator+(ReaderCharacter character, std::size_t count)
    {
        return ReaderCharacter(character.index_ + count);
    }
    friend constexpr ReaderCharacter operator-(ReaderCharacter character, std::size_t count)
    {
        return ReaderCharacter(character.index_ - count);
    }
    // The count of characters from earlier to later.
    friend constexpr std::size_t operator-(ReaderCharacter later, ReaderCharacter earlier)
    {
        return later.index_ - earlier.index_;
    }

private:
    std::size_t index_ = 0;
};

// Just past the last character: also how many there are.
ReaderCharacter characterEnd(const Document& document);

// The character that holds byte; a byte inside a CR LF is the break's.
ReaderCharacter characterOf(const Document& document, ByteOffset byte);

// The first byte of a character; one at or past the end is the text's end.
ByteOffset byteOf(const Document& document, ReaderCharacter character);

} // namespace skrivia::edit
