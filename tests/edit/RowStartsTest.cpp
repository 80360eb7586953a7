#include "edit/RowStarts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <vector>

using skrivia::edit::RowStarts;

namespace {

void expectSame(const RowStarts& starts, const std::vector<std::size_t>& model)
{
    ASSERT_NO_THROW(starts.check());
    ASSERT_EQ(starts.size(), model.size());
    for (std::size_t row = 0; row < model.size(); ++row)
        ASSERT_EQ(starts[row], model[row]) << "row " << row;
}

// Random replacements anywhere, as an edit's rewrap makes them: a few rows laid out again, the
// rows after them shifted either way, or the rest dropped. Blocks of a row or a few make every
// replacement cross, split or empty them. Rows spread far apart (rows of zero-width bytes, or
// a paste of megabytes into one row) lie beyond a block's two-byte reach, and shifts move rows
// beyond it, or back before their block's first row.
struct Shape {
    std::size_t rowsPerBlock;
    std::size_t spread; // how far apart rows lie and how far edits move them, in units
};

void PrintTo(const Shape& shape, std::ostream* out)
{
    *out << shape.rowsPerBlock << " rows a block, spread " << shape.spread;
}

class RowStartsProperty : public testing::TestWithParam<Shape> {};

TEST_P(RowStartsProperty, AgreesWithAPlainVector)
{
    const std::size_t spread = GetParam().spread;
    std::mt19937 random{unsigned(GetParam().rowsPerBlock + spread)};
    RowStarts starts(GetParam().rowsPerBlock);
    std::vector<std::size_t> model{0};
    for (int step = 0; step < 3000; ++step) {
        if (random() % 4 == 0 || model.size() < 3) {
            for (int count = int(random() % 20); count >= 0; --count) {
                const std::size_t next = model.back() + 1 + random() % (5 * spread);
                starts.push_back(next);
                model.push_back(next);
            }
        } else {
            const std::size_t from = 1 + random() % (model.size() - 1);
            const std::size_t to =
                random() % 8 == 0 ? model.size() : std::min(model.size(), from + random() % 4);
            const std::size_t low = model[from - 1];
            const std::size_t grow = random() % (30 * spread);
            // The rows after move by up to 30 units either way, never onto or before the rows
            // kept.
            const std::size_t floor = to < model.size() ? model[to] : low + 1;
            const long shift =
                long(grow) - long(std::min<std::size_t>(random() % (30 * spread), floor - low - 1));
            std::vector<std::size_t> redone;
            const std::size_t limit = to < model.size() ? model[to] + std::size_t(shift) : low + 40 * spread;
            for (std::size_t at = low + 1 + random() % (3 * spread); at < limit && redone.size() < 5;
                 at += 1 + random() % (4 * spread))
                redone.push_back(at);
            starts.replace(from, to, redone, std::size_t(shift));
            std::vector<std::size_t> after(model.begin() + long(to), model.end());
            for (std::size_t& start : after)
                start += std::size_t(shift);
            model.resize(from);
            model.insert(model.end(), redone.begin(), redone.end());
            model.insert(model.end(), after.begin(), after.end());
        }
        ASSERT_NO_FATAL_FAILURE(expectSame(starts, model)) << "step " << step;
        const std::size_t offset = random() % (model.back() + 3);
        const auto after = std::upper_bound(model.begin(), model.end(), offset);
        ASSERT_EQ(starts.rowHolding(offset), std::size_t(after - model.begin()) - 1);
        const auto from = std::lower_bound(model.begin(), model.end(), offset);
        ASSERT_EQ(starts.firstRowFrom(offset), std::size_t(from - model.begin()));
    }
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, RowStartsProperty,
                         testing::Values(Shape{1, 1}, Shape{2, 1}, Shape{3, 1}, Shape{7, 1},
                                         Shape{1024, 1}, Shape{7, 9000}, Shape{1024, 9000},
                                         Shape{1024, 30000}));

// Rows laid out one after another are held in two bytes each, in blocks that end where the
// next row lies beyond their reach: a line of 700,000 rows costs about 1.4 MB.
TEST(RowStarts, ShortRowsAreHeldInTwoBytesEach)
{
    RowStarts starts;
    for (std::size_t row = 1; row < 700'000; ++row)
        starts.push_back(row * 7);
    EXPECT_LT(starts.memory(), std::size_t(1'600'000));
    EXPECT_EQ(starts[699'999], 4'899'993u);
    // Rows farther apart than a block reaches are a block each, and read back as they were.
    RowStarts far;
    for (std::size_t row = 1; row < 100; ++row)
        far.push_back(row * 100'000 + (row % 3));
    EXPECT_EQ(far[57], 5'700'000u);
    EXPECT_EQ(far.rowHolding(5'750'000), 57u);
    far.check();
}

// A shift at the line's start is one pending step for the blocks after it: the rows far behind
// read their new starts at once, and an edit there later applies it.
TEST(RowStarts, AShiftAtTheStartReachesTheLastRow)
{
    RowStarts starts(4);
    for (std::size_t row = 1; row < 1000; ++row)
        starts.push_back(row * 10);
    const std::size_t redone[] = {11};
    starts.replace(1, 2, redone, 1);
    EXPECT_EQ(starts[1], 11u);
    EXPECT_EQ(starts[999], 9991u);
    EXPECT_EQ(starts.rowHolding(9991), 999u);
    starts.replace(998, 999, {}, std::size_t(-5));
    EXPECT_EQ(starts.size(), 999u);
    EXPECT_EQ(starts[998], 9986u);
    EXPECT_EQ(starts[2], 21u);
    starts.check();
}

} // namespace
