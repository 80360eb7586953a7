/*
 * Turns document bytes into Qt text for the clipboard and for assistive tools, turns input text
 * into bytes, and weighs clipboard memory. One loop folds each CR LF into a single line break.
 * Building the text and counting its memory both go through that loop, so the weighed size matches
 * the text that is made.
 */
#include "MemoText.h"

#include "text/CodePage.h"
#include "text/InputText.h"
#include "text/ShownBytes.h"

namespace memo_text {
namespace {

using skrivia::edit::TextView;

// Each CR LF of the bytes as one "\n" given to line, every other byte to other.
template <typename Line, typename Other> void forEachCharacter(TextView bytes, Line line, Other other)
{
    for (skrivia::edit::ByteOffset i; i < bytes.end(); ++i) {
        const unsigned char b = bytes[i];
        // A CR at the last byte, or one followed by anything but LF, is no line break and goes to
        // other as itself.
        if (b == '\r' && i + 1 < bytes.end() && bytes[i + 1] == '\n') {
            line();
            ++i;
        } else {
            other(b);
        }
    }
}

// The bytes as characters, each CR LF as one "\n" and every other byte as character gives it.
template <typename Character> QString charactersOf(TextView bytes, Character character)
{
    QString out;
    // One QChar per byte is an upper bound, because a CR LF pair becomes one character.
    out.reserve(static_cast<qsizetype>(bytes.size()));
    forEachCharacter(
        bytes, [&out] { out += QLatin1Char('\n'); }, [&](unsigned char b) { out += character(b); });
    return out;
}

std::size_t utf8Length(char16_t unit)
{
    // Worked: U+0041 needs 1 UTF-8 byte, U+00E9 needs 2 and U+20AC needs 3.
    return unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
}

} // namespace

std::string bytesFromInput(QStringView text)
{
    return skrivia::text::bytesFromInput(std::u16string_view(text.utf16(), std::size_t(text.size())));
}

QString textForClipboard(std::string_view bytes)
{
    return textForClipboard(TextView(bytes, {}));
}

QString textForClipboard(TextView bytes)
{
    return charactersOf(bytes,
                        [](unsigned char b) { return QChar(skrivia::text::cp1252::toUnicode(b)); });
}

std::size_t clipboardMemory(TextView bytes)
{
    std::size_t characters = 0;
    std::size_t utf8 = 0;
    forEachCharacter(
        bytes,
        [&] {
            ++characters;
            ++utf8;
        },
        [&](unsigned char b) {
            ++characters;
            utf8 += utf8Length(skrivia::text::cp1252::toUnicode(b));
        });
    // Worked: the bytes "A\r\n" count 2 characters and 2 UTF-8 bytes, so 2 × 2 + 2 = 6 bytes.
    return characters * sizeof(QChar) + utf8;
}

QString textForReader(std::string_view bytes)
{
    return charactersOf(TextView(bytes, {}),
                        [](unsigned char b) { return b == '\t' ? QChar(u'\t') : shownCharacter(b); });
}

bool drawnAsMark(unsigned char byte)
{
    return skrivia::text::drawnAsMark(byte);
}

QString markLabel(unsigned char byte)
{
    return QString::fromStdString(skrivia::text::markLabel(byte));
}

QChar drawnCharacter(unsigned char byte)
{
    return QChar(skrivia::text::drawnCharacter(byte));
}

QChar shownCharacter(unsigned char byte)
{
    return QChar(skrivia::text::shownCharacter(byte));
}

} // namespace memo_text
