// A screen reader's characters against the document's bytes, both ways, checked against the
// plain count: one for each CR LF, one for every other byte.
#include "edit/ReaderCharacters.h"
#include "edit/Document.h"

#include "PositionPrinters.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

using skrivia::edit::ByteOffset;
using skrivia::edit::Document;
using skrivia::edit::ReaderCharacter;

// A byte offset and a reader's character part at every CR LF: neither may pass for the other,
// nor for a plain number, and the conversions take only the unit they convert from.
static_assert(!std::is_convertible_v<ByteOffset, ReaderCharacter>);
static_assert(!std::is_convertible_v<ReaderCharacter, ByteOffset>);
static_assert(!std::is_constructible_v<ByteOffset, ReaderCharacter>);
static_assert(!std::is_assignable_v<ReaderCharacter&, ByteOffset>);
static_assert(!std::is_assignable_v<ByteOffset&, ReaderCharacter>);
static_assert(!std::is_convertible_v<int, ReaderCharacter>);

template <typename Offset>
concept ByteOfTakes = requires(const Document& document, Offset offset)
{
    byteOf(document, offset);
};
template <typename Offset>
concept CharacterOfTakes = requires(const Document& document, Offset offset)
{
    characterOf(document, offset);
};

static_assert(ByteOfTakes<ReaderCharacter> && !ByteOfTakes<ByteOffset>);
static_assert(CharacterOfTakes<ByteOffset> && !CharacterOfTakes<ReaderCharacter>);

namespace {

// For each byte offset, the character that holds it, the plain way.
std::vector<std::size_t> modelCharacters(const std::string& text)
{
    std::vector<std::size_t> of;
    std::size_t character = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        of.push_back(character);
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            of.push_back(character), ++i;
        ++character;
    }
    of.push_back(character); // the end
    return of;
}

TEST(ReaderCharacters, CountEachCrLfAsOneAndEveryOtherByteAsOne)
{
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no break", "abc"},
        {"only a break", "\r\n"},
        {"breaks in a row", "\r\n\r\n\r\n"},
        {"lines", "ab\r\ncde\r\n\r\nf"},
        {"ending in a break", "ab\r\n"},
        {"control bytes and NUL", std::string("a\tb\0c\r\n\x01", 8)},
        {"many lines",
         [] {
             std::string text;
             for (int i = 0; i < 500; ++i)
                 text += std::string(std::size_t(i % 7), 'x') + "\r\n";
             return text;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document document;
        document.assign(c.text);
        const std::vector<std::size_t> model = modelCharacters(c.text);
        const std::size_t count = model.back();
        EXPECT_EQ(characterEnd(document), ReaderCharacter(count));
        std::vector<ByteOffset> firstByte(count + 1, ByteOffset(c.text.size()));
        for (std::size_t byte = c.text.size() + 1; byte-- > 0;)
            firstByte[model[byte]] = ByteOffset(byte);
        for (std::size_t byte = 0; byte <= c.text.size(); ++byte)
            ASSERT_EQ(characterOf(document, ByteOffset(byte)), ReaderCharacter(model[byte]))
                << "byte " << byte;
        for (std::size_t character = 0; character <= count; ++character)
            ASSERT_EQ(byteOf(document, ReaderCharacter(character)), firstByte[character])
                << "character " << character;
        // Past the end: the end, either way.
        EXPECT_EQ(characterOf(document, ByteOffset(c.text.size() + 5)), ReaderCharacter(count));
        EXPECT_EQ(byteOf(document, ReaderCharacter(count + 5)), ByteOffset(c.text.size()));
    }
}

} // namespace
