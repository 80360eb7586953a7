#pragma once
// What kind of character each byte is, for moving by word: our own tables over the code page,
// never <cctype>, which knows nothing of Windows-1252 and is undefined for bytes above 127.
// Each platform has its text boxes' rule, and the edit control follows the one it runs on.
#include <array>
#include <cstddef>

namespace skrivia::edit {

enum class WordClass : unsigned char {
    Space,       // white space: skipped after a word
    LineBreak,   // CR and LF
    Word,        // a run of these is a word
    Punctuation, // a run of these is a word of its own
};

using WordClasses = std::array<WordClass, 256>;

// The desktop's rule on Linux, as Qt's and GTK's text boxes have it: letters in any language of
// the code page, digits and underscore make words, every other character a word of its own
// beside them, and the no-break space is a space.
inline constexpr WordClasses punctuationApart = [] {
    WordClasses table{};
    for (std::size_t b = 0; b < table.size(); ++b) {
        const bool asciiWord =
            (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_';
        // Windows-1252 letters: Š Œ Ž š œ ž Ÿ ƒ, ª µ º, and À to ÿ but × and ÷.
        const bool upperWord = b == 0x83 || b == 0x8A || b == 0x8C || b == 0x8E || b == 0x9A ||
                               b == 0x9C || b == 0x9E || b == 0x9F || b == 0xAA || b == 0xB5 ||
                               b == 0xBA || (b >= 0xC0 && b != 0xD7 && b != 0xF7);
        table[b] = asciiWord || upperWord ? WordClass::Word : WordClass::Punctuation;
    }
    table[' '] = WordClass::Space;
    table['\t'] = WordClass::Space;
    table[0xA0] = WordClass::Space; // no-break space
    table['\r'] = WordClass::LineBreak;
    table['\n'] = WordClass::LineBreak;
    return table;
}();

// The Windows text box's default rule: a word ends only at white space (space and tab) and at
// the line's ends, so "bar.baz" is one word and a no-break space holds its neighbours together.
inline constexpr WordClasses spaceDelimited = [] {
    WordClasses table{};
    table.fill(WordClass::Word);
    table[' '] = WordClass::Space;
    table['\t'] = WordClass::Space;
    table['\r'] = WordClass::LineBreak;
    table['\n'] = WordClass::LineBreak;
    return table;
}();

// The rule of the platform this build runs on.
#ifdef _WIN32
inline constexpr const WordClasses& platformWordClasses = spaceDelimited;
#else
inline constexpr const WordClasses& platformWordClasses = punctuationApart;
#endif

inline constexpr WordClass wordClassOf(unsigned char byte,
                                       const WordClasses& classes = platformWordClasses)
{
    return classes[byte];
}

} // namespace skrivia::edit
