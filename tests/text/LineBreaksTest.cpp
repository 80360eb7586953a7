#include "text/LineBreaks.h"
#include "text/Progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

using skrivia::text::convertLineBreaks;
using skrivia::text::hasLoneLineBreak;
using skrivia::text::withCrLfBreaks;

namespace {

struct Case {
    const char* name;
    std::string in;
    std::string out;
};

// The conversion made where the bytes lie, in a buffer with room for the bytes it adds: garbage
// in that room, so that a byte it reads before writing shows.
std::string convertedInPlace(const std::string& in, std::size_t added)
{
    std::string bytes = in + std::string(added, '?');
    skrivia::text::convertLineBreaksInPlace(bytes.data(), in.size(), added);
    return bytes;
}

class LineBreakConversion : public testing::TestWithParam<Case> {};

TEST_P(LineBreakConversion, Converts)
{
    EXPECT_EQ(convertLineBreaks(GetParam().in), GetParam().out);
    EXPECT_EQ(hasLoneLineBreak(GetParam().in), GetParam().in != GetParam().out);
    EXPECT_EQ(convertedInPlace(GetParam().in, GetParam().out.size() - GetParam().in.size()), GetParam().out);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Table, LineBreakConversion,
    testing::Values(Case{"empty", "", ""}, Case{"crlf_kept", "a\r\nb", "a\r\nb"},
                    Case{"lf_only", "a\nb\n", "a\r\nb\r\n"}, Case{"lone_cr", "a\rb", "a\r\nb"},
                    Case{"cr_cr", "a\r\rb", "a\r\n\r\nb"}, Case{"lf_cr", "a\n\rb", "a\r\n\r\nb"},
                    Case{"cr_crlf", "\r\r\n", "\r\n\r\n"}, Case{"trailing_cr", "a\r", "a\r\n"},
                    Case{"no_final_break", "a\r\nb", "a\r\nb"},
                    Case{"bom_bytes", "\xEF\xBB\xBFx\n", "\xEF\xBB\xBFx\r\n"},
                    Case{"nul_kept", "a\0b\nc"s, "a\0b\r\nc"s},
                    Case{"high_bytes", "\xE5\xE4\xF6\x0A", "\xE5\xE4\xF6\r\n"},
                    Case{"long_runs",
                         std::string(200, 'a') + "\n" + std::string(150, 'b') + "\r" +
                             std::string(70, 'c'),
                         std::string(200, 'a') + "\r\n" + std::string(150, 'b') + "\r\n" +
                             std::string(70, 'c')}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Against a byte-at-a-time model: output has only CR LF breaks, and CR LF input is a fixpoint.
// The texts run to several times the sixty-four bytes the conversion takes at once.
TEST(LineBreakConversionProperty, RandomBytesMatchModel)
{
    std::mt19937 random(2024);
    for (int round = 0; round < 1000; ++round) {
        std::string in(random() % 300, '\0');
        // Every fourth text is nothing but breaks, lone ones in every place of a block.
        for (char& c : in) {
            const unsigned pick = random() % (round % 4 == 0 ? 2 : 4);
            c = pick == 0 ? '\r' : pick == 1 ? '\n' : static_cast<char>(random() % 256);
        }
        std::string model;
        for (std::size_t i = 0; i < in.size(); ++i) {
            if (in[i] == '\r' || in[i] == '\n') {
                if (in[i] == '\r' && i + 1 < in.size() && in[i + 1] == '\n')
                    ++i;
                model += "\r\n";
            } else {
                model += in[i];
            }
        }
        const std::string out = convertLineBreaks(in);
        ASSERT_EQ(out, model);
        ASSERT_EQ(convertLineBreaks(out), out);
        ASSERT_EQ(convertedInPlace(in, out.size() - in.size()), out) << testing::PrintToString(in);
        // What an edit area takes as it is, it would not have converted.
        ASSERT_EQ(hasLoneLineBreak(in), out != in) << testing::PrintToString(in);
        std::string converted;
        const std::string_view held = withCrLfBreaks(in, converted);
        ASSERT_EQ(held, out);
        ASSERT_EQ(held.data() == in.data(), out == in);
    }
}

// A large text is converted in pieces between which the load's window is answered, and a stop
// asked for there ends the conversion.
TEST(LineBreakConversionInPieces, AnswersBetweenPiecesAndStopsWhenAsked)
{
    std::string in;
    while (in.size() < 3 * skrivia::text::progressPiece)
        in += "<p>en rad</p>\n";
    const std::size_t lone = std::size_t(std::count(in.begin(), in.end(), '\n'));
    std::string bytes = in + std::string(lone, '?');
    int answered = 0;
    skrivia::text::convertLineBreaksInPlace(bytes.data(), in.size(), lone, [&] { ++answered; });
    EXPECT_TRUE(bytes == convertLineBreaks(in));
    EXPECT_GE(answered, 2);

    struct Stopped {};
    bytes = in + std::string(lone, '?');
    EXPECT_THROW(skrivia::text::convertLineBreaksInPlace(bytes.data(), in.size(), lone,
                                                         [] { throw Stopped(); }),
                 Stopped);
}

} // namespace
