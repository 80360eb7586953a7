// The rule that ends a row, held against the slow reference on random lines whose rows are
// many bytes long: words of every length, runs of spaces, TABs, runs too long for a row, bytes
// that advance nothing and bytes wider than a row, where a row ends at any byte of its last
// eight and its last space may lie any distance back.
#include "edit/RowWrap.h"

#include "ReferenceWrap.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using skrivia::edit::LayoutMetrics;
using skrivia::edit::RowWrap;
using skrivia::edit::Subpixels;
using skrivia::edit::test::referenceRows;

namespace {

struct Shape {
    const char* name;
    int wrapWidth;
    int tabWidth;
    int (*advance)(unsigned char byte);
};

const Shape shapes[] = {
    {"even", 100, 8, [](unsigned char) { return 1; }},
    {"uneven", 257, 24, [](unsigned char byte) { return 2 + byte % 5; }},
    {"some advance nothing", 61, 8, [](unsigned char byte) { return byte % 7 == 0 ? 0 : 3; }},
    {"one wider than a row", 120, 16,
     [](unsigned char byte) { return byte == 0xC5 ? 250 : 4 + byte % 3; }},
};

LayoutMetrics metricsOf(const Shape& shape)
{
    LayoutMetrics metrics;
    for (int byte = 0; byte < 256; ++byte)
        metrics.advance[std::size_t(byte)] =
            Subpixels(shape.advance(static_cast<unsigned char>(byte)));
    metrics.tabWidth = Subpixels(shape.tabWidth);
    metrics.wrapWidth = Subpixels(shape.wrapWidth);
    return metrics;
}

std::string randomLine(std::mt19937& random)
{
    static const std::string letters = "abcdefghijklmnopqrstuvwxyz<>=\"/\x07\xC5\xE5";
    std::string line;
    while (line.size() < 3000) {
        switch (random() % 10) {
        case 0:
            line += std::string(1 + random() % 3, ' ');
            break;
        case 1:
            line += std::string(1 + random() % 2, '\t');
            break;
        case 2: // a run too long for a row
            for (std::size_t n = 100 + random() % 300; n > 0; --n)
                line += letters[random() % letters.size()];
            break;
        default:
            for (std::size_t n = 1 + random() % 30; n > 0; --n)
                line += letters[random() % letters.size()];
            line += ' ';
        }
    }
    return line;
}

std::vector<std::string> rowsBy(const RowWrap& wrap, const std::string& line)
{
    std::vector<std::string> rows;
    std::size_t at = 0;
    do {
        const std::size_t length = *wrap.rowLength(std::string_view(line).substr(at), true);
        rows.push_back(line.substr(at, length));
        at += length;
    } while (at < line.size());
    return rows;
}

TEST(RowWrap, EndsEveryRowWhereTheSlowRuleDoes)
{
    for (const Shape& shape : shapes) {
        const LayoutMetrics metrics = metricsOf(shape);
        const RowWrap wrap(metrics);
        std::mt19937 random(7);
        for (int run = 0; run < 20; ++run) {
            const std::string line = randomLine(random);
            ASSERT_EQ(rowsBy(wrap, line), referenceRows(line, metrics))
                << shape.name << ", line " << run;
        }
    }
}

// Where the bytes given end before the row does, its end is not known yet; where the row ends
// within them, it is, and the same as with the whole line.
TEST(RowWrap, ARowThatReachesTheEndOfWhatIsGivenWaitsForTheRest)
{
    const LayoutMetrics metrics = metricsOf(shapes[0]);
    const RowWrap wrap(metrics);
    const std::string line = std::string(60, 'a') + " " + std::string(200, 'b');
    EXPECT_EQ(wrap.rowLength(std::string_view(line).substr(0, 99), false), std::nullopt);
    EXPECT_EQ(wrap.rowLength(std::string_view(line).substr(0, 99), true), 99u);
    EXPECT_EQ(wrap.rowLength(std::string_view(line).substr(0, 101), false), 61u);
    EXPECT_EQ(wrap.rowLength(line, true), 61u);
}

} // namespace
