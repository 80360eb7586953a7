/*
 * Converts between the document's code-page bytes and the edit widget's UTF-16 text. Each byte
 * maps to one character through a cached 256-entry table, while line breaks and NUL are handled
 * apart from the table. It also checks typed text against what the code page can hold.
 */
#include "MemoText.h"

#include "text/CodePage.h"

#include <array>

namespace memo_text {
namespace {

constexpr char16_t paragraphSeparator = u'\u2029';

const std::array<char16_t, 256>& displayTable()
{
    static const auto table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[b] = skrivia::text::cp1252::toUnicode(static_cast<unsigned char>(b));
        // Byte 0 shows as the visible mark, and fromDisplay turns the mark back into 0, so NUL
        // bytes survive a round trip.
        t[0] = nulMark;
        return t;
    }();
    return table;
}

bool isLineBreak(char16_t u)
{
    return u == u'\n' || u == u'\r' || u == paragraphSeparator;
}

bool representable(char16_t u)
{
    return isLineBreak(u) || u == nulMark || skrivia::text::cp1252::fromUnicode(u).has_value();
}

} // namespace

QString toDisplay(std::string_view bytes)
{
    const auto& table = displayTable();
    // No byte yields more than one character, so the byte count is an upper bound; a CR LF pair
    // yields only one character, hence the truncate: "a\r\nb" gives 3 characters.
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    char16_t* const start = to;
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\r' || b == '\n') {
            if (b == '\r' && i + 1 < n && bytes[i + 1] == '\n')
                ++i;
            *to++ = u'\n';
        } else {
            *to++ = table[b];
        }
    }
    out.truncate(to - start);
    return out;
}

std::string fromDisplay(QStringView raw)
{
    std::size_t breaks = 0; // each line break is one character here and two bytes there
    for (const QChar c : raw)
        breaks += isLineBreak(c.unicode());
    // The size is exact, because every line break adds one byte: "a", U+2029, "b" becomes the 4
    // bytes a, CR, LF, b.
    std::string out(static_cast<std::size_t>(raw.size()) + breaks, '\0');
    char* to = out.data();
    for (const QChar c : raw) {
        const char16_t u = c.unicode();
        if (u < 0x80 && u != u'\n' && u != u'\r') {
            *to++ = static_cast<char>(u);
        } else if (isLineBreak(u)) {
            *to++ = '\r';
            *to++ = '\n';
        } else if (u == nulMark) {
            *to++ = '\0';
        } else {
            const auto byte = skrivia::text::cp1252::fromUnicode(u);
            *to++ = byte ? static_cast<char>(*byte) : '?';
        }
    }
    return out;
}

bool isRepresentable(QStringView text)
{
    for (const QChar c : text) {
        if (!representable(c.unicode()))
            return false;
    }
    return true;
}

QString keepRepresentable(QStringView text)
{
    if (isRepresentable(text))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (representable(c.unicode())) {
            out += c;
            continue;
        }
        // A surrogate pair is one character, so it gets one '?' rather than two.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        out += QLatin1Char('?');
    }
    return out;
}

} // namespace memo_text
