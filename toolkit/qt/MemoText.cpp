#include "MemoText.h"

#include "text/CodePage.h"
#include "text/InputText.h"

#include <array>

namespace memo_text {
namespace {

const std::array<QChar, 256>& shownTable()
{
    static const auto table = [] {
        std::array<QChar, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[b] = QChar(skrivia::text::cp1252::toUnicode(static_cast<unsigned char>(b)));
        for (int b = 0; b < 0x20; ++b)
            t[b] = QChar(char16_t(0x2400 + b)); // the Control Pictures block, in byte order
        t[0x7F] = QChar(u'\u2421');             // SYMBOL FOR DELETE
        t['\t'] = QChar(u' ');
        return t;
    }();
    return table;
}

// The bytes as characters, each CR LF as one "\n" and every other byte as character gives it.
template <typename Character> QString charactersOf(std::string_view bytes, Character character)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            out += QLatin1Char('\n');
            ++i;
        } else {
            out += character(b);
        }
    }
    return out;
}

} // namespace

std::string bytesFromInput(QStringView text)
{
    return skrivia::text::bytesFromInput(std::u16string_view(text.utf16(), std::size_t(text.size())));
}

QString textForClipboard(std::string_view bytes)
{
    return charactersOf(bytes,
                        [](unsigned char b) { return QChar(skrivia::text::cp1252::toUnicode(b)); });
}

QString textForReader(std::string_view bytes)
{
    return charactersOf(bytes,
                        [](unsigned char b) { return b == '\t' ? QChar(u'\t') : shownTable()[b]; });
}

bool drawnAsMark(unsigned char byte)
{
    switch (byte) {
    case 0x7F:
    case 0x81:
    case 0x8D:
    case 0x8F:
    case 0x90:
    case 0x9D:
        return true;
    default:
        return byte < 0x20 && byte != '\t';
    }
}

QString markLabel(unsigned char byte)
{
    return QStringLiteral("%1").arg(int(byte), 2, 16, QLatin1Char('0')).toUpper();
}

QChar drawnCharacter(unsigned char byte)
{
    return byte == 0xAD ? QChar(u'-') : shownTable()[byte];
}

QChar shownCharacter(unsigned char byte)
{
    return shownTable()[byte];
}

} // namespace memo_text
