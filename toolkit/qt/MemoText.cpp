#include "MemoText.h"

#include "text/CodePage.h"
#include "text/InputText.h"
#include "text/ShownBytes.h"

namespace memo_text {
namespace {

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
