// The shape of a text (its CR LF and lone breaks) counted piece by piece and estimated from
// samples.
#include "text/TextShape.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace skrivia::text {
namespace {

using namespace skrivia::text::testing;

// The plain model: every byte looked at with its neighbours.
TextShape shapeOf(std::string_view text)
{
    TextShape shape{text.size(), 0, 0};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool crLf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        if (crLf) {
            ++shape.crLfBreaks;
            ++i;
        } else if (text[i] == '\r' || text[i] == '\n') {
            ++shape.loneBreaks;
        }
    }
    return shape;
}

void expectSameShape(const TextShape& got, const TextShape& want)
{
    EXPECT_EQ(got.bytes, want.bytes);
    EXPECT_EQ(got.crLfBreaks, want.crLfBreaks);
    EXPECT_EQ(got.loneBreaks, want.loneBreaks);
}

// Texts of breaks and little else, so that pairs often fall across a piece's edge.
std::string breaksAndBytes(std::size_t size, std::uint32_t stream)
{
    std::mt19937 engine(stream);
    const char alphabet[] = {'\r', '\n', '\r', '\n', 'a', '\0'};
    std::uniform_int_distribution<int> pick(0, 5);
    std::string text(size, ' ');
    for (char& c : text)
        c = alphabet[pick(engine)];
    return text;
}

TEST(BreakCounter, CountsAsTheModelDoesWhereverThePiecesAreCut)
{
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"nothing", ""},
        {"a CR at the very end", "ab\r"},
        {"LF CR LF CR", "\n\r\n\r"},
        {"only CR LF", std::string(5000, 'x') + "\r\n\r\n"},
        {"breaks and bytes", breaksAndBytes(100'000, 1)},
        {"random bytes", randomBytes(100'000, 2)},
    };
    std::mt19937 engine(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TextShape want = shapeOf(c.text);
        for (const std::size_t most : {std::size_t(1), std::size_t(2), std::size_t(17), std::size_t(4096), c.text.size() + 1}) {
            SCOPED_TRACE(most);
            BreakCounter counter;
            std::uniform_int_distribution<std::size_t> length(1, std::max<std::size_t>(most, 1));
            for (std::size_t at = 0; at < c.text.size();) {
                const std::size_t piece = std::min(length(engine), c.text.size() - at);
                counter.add(std::string_view(c.text).substr(at, piece));
                at += piece;
            }
            expectSameShape(counter.shape(), want);
        }
    }
}

std::size_t readFrom(std::string_view text, std::size_t offset, char* into, std::size_t count)
{
    const std::string_view part = text.substr(std::min(offset, text.size()), count);
    std::copy(part.begin(), part.end(), into);
    return part.size();
}

// A text of even lines is estimated within a few per cent; one whose breaks all lie between
// the samples is estimated as without breaks, which is why a load counts them as it reads.
TEST(EstimatedShape, ScalesTheSamplesToTheFile)
{
    std::string lines;
    while (lines.size() < 8'000'000)
        lines += std::string(40, 'x') + "\r\n" + std::string(20, 'y') + "\n";
    const TextShape want = shapeOf(lines);
    const TextShape got = estimatedShape(lines.size(), [&](std::size_t offset, char* into, std::size_t count) {
        return readFrom(lines, offset, into, count);
    });
    EXPECT_EQ(got.bytes, lines.size());
    EXPECT_NEAR(double(got.crLfBreaks), double(want.crLfBreaks), 0.03 * double(want.crLfBreaks));
    EXPECT_NEAR(double(got.loneBreaks), double(want.loneBreaks), 0.03 * double(want.loneBreaks));

    // Samples that begin on the LF or end on the CR of a pair find no lone break in a page of
    // CR LF lines, which a load would then take for one to convert.
    std::string crLfLines;
    while (crLfLines.size() < 24 * 1024 * 1024)
        crLfLines += std::string(1022, 'x') + "\r\n";
    const TextShape crLfOnly = estimatedShape(crLfLines.size(), [&](std::size_t offset, char* into, std::size_t count) {
        return readFrom(crLfLines, offset, into, count);
    });
    EXPECT_EQ(crLfOnly.loneBreaks, 0u);
    EXPECT_GT(crLfOnly.crLfBreaks, 0u);

    const std::string small = "a\nb\n";
    const TextShape unsampled = estimatedShape(small.size(), [](std::size_t, char*, std::size_t) -> std::size_t {
        ADD_FAILURE() << "a small file is read whole, not sampled";
        return 0;
    });
    EXPECT_EQ(unsampled.bytes, small.size());
}

} // namespace
} // namespace skrivia::text
