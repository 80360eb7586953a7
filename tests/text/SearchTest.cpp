#include "text/Search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <string_view>

using skrivia::text::CaseMode;
using skrivia::text::findFirst;

namespace {

// The obvious search, written without the real one's anchor and tables.
unsigned char referenceFold(unsigned char b)
{
    return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b + 32) : b;
}

std::size_t referenceFind(std::string_view haystack, std::string_view needle, CaseMode mode)
{
    if (needle.empty())
        return 0;
    for (std::size_t start = 0; start + needle.size() <= haystack.size(); ++start) {
        std::size_t i = 0;
        for (; i < needle.size(); ++i) {
            auto a = static_cast<unsigned char>(haystack[start + i]);
            auto b = static_cast<unsigned char>(needle[i]);
            if (mode == CaseMode::Fold) {
                a = referenceFold(a);
                b = referenceFold(b);
            }
            if (a != b)
                break;
        }
        if (i == needle.size())
            return start + 1;
    }
    return 0;
}

struct Case {
    std::string haystack;
    std::string needle;
    std::size_t folded;  // the position with CaseMode::Fold
    std::size_t matched; // the position with CaseMode::Match
};

TEST(FindFirst, Cases)
{
    using namespace std::string_literals;
    const Case cases[] = {
        {"Abc abc", "abc", 1, 5},
        {"Abc abc", "ABC", 1, 0},
        {"", "a", 0, 0},
        {"abc", "", 0, 0},
        {"ab", "abc", 0, 0},   // longer than the text
        {"xa", "ab", 0, 0},    // a beginning of it at the very end
        {"xyzab", "ab", 4, 4}, // at the very end
        {"ab", "ab", 1, 1},    // the whole text
        {"a\r\nb", "b", 4, 4}, // CR and LF are a byte each
        {"a\r\nb", "\r\n", 2, 2},
        {"\xD6PPNA", "\xF6ppna", 0, 0},    // Ö and ö are not folded
        {"\xC5sa \xE5sa", "\xE5SA", 5, 0}, // å matches itself; S and A fold
        {"@[`{", "`", 3, 3},               // the neighbours of the letters stay themselves
        {"@[`{", "{", 4, 4},
        {"@", "`", 0, 0}, // 0x40 and 0x60 differ by the case bit but are no letters
        {"[", "{", 0, 0},
        {"\xC0\xE0", "\xE0", 2, 2},     // nor are À and à, differing by the same bit
        {"x\0y\0z"s, "\0z"s, 4, 4},     // NUL is an ordinary byte
        {"\xFF\xFE\xFF", "\xFF", 1, 1}, // bytes above 0x7F as first bytes
        {"\x80\x80\xE9", "\x80\xE9", 2, 2},
        {"<B> <b>", "<b>", 1, 5}, // a non-letter inside the needle
        {"1x1", "x1", 2, 2},      // its first occurrence comes before any match
        {"ab1 AB1", "Ab1", 1, 0},
        {"aaab", "aab", 2, 2}, // overlapping beginnings
        {"cat concatenate", "CAT", 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findFirst(c.haystack, c.needle, CaseMode::Fold), c.folded)
            << '"' << c.haystack << "\" / \"" << c.needle << '"';
        EXPECT_EQ(findFirst(c.haystack, c.needle, CaseMode::Match), c.matched)
            << '"' << c.haystack << "\" / \"" << c.needle << '"';
    }
}

// Bytes from a small set so that needles occur, both cases of letters, and bytes that differ
// from letters by the case bit alone.
std::string randomBytes(std::mt19937& random, std::size_t length)
{
    static constexpr std::string_view alphabet("aAbBzZ@`[{\xC5\xE5\xD6\xF6\r\n\0\xFF", 18);
    std::string bytes(length, '\0');
    for (char& c : bytes)
        c = alphabet[random() % alphabet.size()];
    return bytes;
}

TEST(FindFirst, AgreesWithTheObviousSearchOnRandomBytes)
{
    std::mt19937 random(20240611);
    for (int round = 0; round < 4000; ++round) {
        const std::string haystack = randomBytes(random, random() % 200);
        // Half the needles are taken from the text, so that there is something to find.
        std::string needle = randomBytes(random, 1 + random() % 4);
        if (round % 2 == 0 && !haystack.empty()) {
            const std::size_t start = random() % haystack.size();
            needle = haystack.substr(start, 1 + random() % 5);
            for (char& c : needle) {
                if (random() % 2 && c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 32);
            }
        }
        for (const CaseMode mode : {CaseMode::Fold, CaseMode::Match}) {
            ASSERT_EQ(findFirst(haystack, needle, mode), referenceFind(haystack, needle, mode))
                << "round " << round << (mode == CaseMode::Fold ? " fold" : " match");
        }
    }
}

// Texts long enough for several rounds of sixty-four start positions and a tail, of bytes that
// differ from each other only by the case bit, and needles taken from the text (in either
// case) so that most of them are there.
TEST(FindFirst, BytesThatDifferOnlyByTheCaseBitStayApart)
{
    static constexpr char alphabet[] = {'a', 'A', 'b',    'B',    '@', '`',
                                        '[', '{', '\xE0', '\xC0', ' ', '\r'};
    std::mt19937 random(5);
    for (int round = 0; round < 3000; ++round) {
        std::string piece(random() % 400, 'a');
        for (char& byte : piece)
            byte = alphabet[random() % (random() % 2 ? 4 : sizeof alphabet)];
        std::string needle;
        if (!piece.empty() && random() % 4 != 0) {
            const std::size_t at = random() % piece.size();
            needle = piece.substr(at, 1 + random() % 6);
            for (char& byte : needle) {
                if (random() % 3 == 0 &&
                    ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')))
                    byte = char(byte ^ 0x20);
            }
        } else {
            needle.resize(1 + random() % 4);
            for (char& byte : needle)
                byte = alphabet[random() % sizeof alphabet];
        }
        for (const CaseMode mode : {CaseMode::Fold, CaseMode::Match}) {
            ASSERT_EQ(findFirst(piece, needle, mode), referenceFind(piece, needle, mode)) << "round " << round;
        }
    }
}

// The text is tested in blocks of start positions, the rest one by one: a needle at every start
// position of texts of many lengths crosses every block boundary, the last included.
TEST(FindFirst, FindsANeedleAtEveryStartPosition)
{
    const std::string pattern = "Qx<9zQxq\xE5Zkq.!mnQ";
    for (std::size_t size = 1; size < 140; ++size) {
        for (std::size_t length = 1; length <= std::min<std::size_t>(size, pattern.size());
             ++length) {
            const std::string needle = pattern.substr(0, length);
            for (std::size_t start = 0; start + length <= size; ++start) {
                std::string haystack(size, 'q');
                haystack.replace(start, length, needle);
                const std::size_t expected = referenceFind(haystack, needle, CaseMode::Match);
                ASSERT_EQ(findFirst(haystack, needle, CaseMode::Match), expected)
                    << size << ' ' << length << ' ' << start;
                ASSERT_EQ(findFirst(haystack, needle, CaseMode::Fold),
                          referenceFind(haystack, needle, CaseMode::Fold))
                    << size << ' ' << length << ' ' << start;
            }
        }
    }
}

// Every byte value as the needle, so that a sign mix-up or a wrong table entry shows.
TEST(FindFirst, EveryByteValueFindsItselfOrItsCapital)
{
    std::string all(256, '\0');
    for (int b = 0; b < 256; ++b)
        all[std::size_t(b)] = static_cast<char>(b);
    for (int b = 0; b < 256; ++b) {
        const std::string needle(1, static_cast<char>(b));
        EXPECT_EQ(findFirst(all, needle, CaseMode::Match), std::size_t(b) + 1) << b;
        // A lower-case letter first finds its capital, which comes 32 bytes earlier.
        const bool lower = b >= 'a' && b <= 'z';
        const std::size_t folded = lower ? std::size_t(b) - 32 + 1 : std::size_t(b) + 1;
        EXPECT_EQ(findFirst(all, needle, CaseMode::Fold), folded) << b;
    }
}

} // namespace

namespace {

// Texts and needles that make a byte filter let many positions through, long enough that the
// search chooses its filter again by the text, or goes on with the two-way method: it still
// finds what the obvious search finds, and where, in either mode, periodic needles and
// aperiodic ones alike. Each kind of text reaches one of the three ways of searching: a run of
// "a" with a needle of "a" and one "b" (the filter's rare byte), a mix of "q" and "z" with a
// needle that holds one "e" (rare in this text, not in pages: the filter chosen again), and a
// mix of "a" and "b" with a needle of the same (the two-way method).
TEST(FindFirst, AgreesWithTheObviousSearchWhereTheFilterPassesMuch)
{
    std::mt19937 random(5);
    const auto mix = [&random](std::size_t count, const char* letters) {
        std::string out(count, letters[0]);
        for (char& c : out)
            c = letters[random() % 2];
        return out;
    };
    const struct {
        const char* letters; // of the text and the needle around its middle
        const char* middle;  // the needle's middle
    } kinds[] = {{"aa", "b"}, {"qz", "e"}, {"ab", "ab"}};
    for (const auto& kind : kinds) {
        for (int round = 0; round < 12; ++round) {
            SCOPED_TRACE(::testing::Message() << kind.letters << " round " << round);
            std::string haystack = mix(150'000 + random() % 1000, kind.letters);
            const std::size_t before = 10 + random() % 300;
            const std::size_t after = 10 + random() % 300;
            std::string needle = mix(before, kind.letters) + (round % 3 == 0 ? std::string(kind.middle) + "a" : kind.middle) +
                                 mix(after, kind.letters);
            // Now and then the needle is there, in the other case, near the end.
            if (round % 2 == 0) {
                std::string placed = needle;
                std::transform(placed.begin(), placed.end(), placed.begin(),
                               [](char c) { return char(std::toupper(static_cast<unsigned char>(c))); });
                haystack.replace(haystack.size() - placed.size() - random() % 50, placed.size(), placed);
            }
            if (round % 5 == 0)
                haystack[random() % 1000] = kind.middle[0]; // a near miss early on
            for (const CaseMode mode : {CaseMode::Fold, CaseMode::Match})
                EXPECT_EQ(findFirst(haystack, needle, mode), referenceFind(haystack, needle, mode))
                    << (mode == CaseMode::Fold ? "fold" : "match");
        }
    }
}

} // namespace
