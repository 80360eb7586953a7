#pragma once
// The bridge between the document's bytes and the characters of the edit widget. The widget
// holds one character per byte, except that a line break (CR LF in the document) is one
// paragraph separator in the widget, and a NUL byte shows as a visible mark.
#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace memo_text {

inline constexpr char16_t nulMark = u'\u2400'; // SYMBOL FOR NULL

// Every line break (CR LF, a lone CR or a lone LF) becomes one '\n'.
QString toDisplay(std::string_view bytes);

// The widget's raw text, blocks separated by U+2029, as document bytes.
std::string fromDisplay(QStringView raw);

// Typed or pasted text with every character the code page cannot hold replaced by '?',
// once per character.
QString keepRepresentable(QStringView text);
bool isRepresentable(QStringView text);

} // namespace memo_text
