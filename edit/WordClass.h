#pragma once
// What kind of character each byte is, for moving by word: our own table over the code page,
// never <cctype>, which knows nothing of Windows-1252 and is undefined for bytes above 127.
#include <array>
#include <cstddef>

namespace skrivia::edit {

enum class WordClass : unsigned char {
    Space,       // space and tab: skipped after a word
    LineBreak,   // CR and LF
    Word,        // letters in any language of the code page, digits, underscore
    Punctuation, // everything else: a run of it is a word of its own
};

inline constexpr std::array<WordClass, 256> wordClasses = [] {
    std::array<WordClass, 256> table{};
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

inline constexpr WordClass wordClassOf(unsigned char byte)
{
    return wordClasses[byte];
}

} // namespace skrivia::edit
