/*
 * Checks SplitVector against a plain std::vector, reading its contents as before() followed by
 * after() around its gap. One test runs random inserts, erases and addToRange calls and compares
 * after every step, also checking valid() and operator[]. The other checks that an erase ending
 * right at the gap moves gapStart down to the erase's start.
 */
#include "edit/SplitVector.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using skrivia::edit::SplitVector;

namespace {

// Joins the two sides of the gap into one vector, in the order an index reaches them.
std::vector<int> contents(const SplitVector<int>& values)
{
    std::vector<int> all(values.before().begin(), values.before().end());
    all.insert(all.end(), values.after().begin(), values.after().end());
    return all;
}

// Random inserts, erases and range additions against a plain vector, with the gap passing back
// and forth and the body growing from nothing.
TEST(SplitVector, AgreesWithAPlainVector)
{
    std::mt19937 random(7);
    SplitVector<int> values;
    std::vector<int> model;
    for (int step = 0; step < 3000; ++step) {
        // Ranges over 0 to size inclusive, so inserting at the very end is reached, and on an
        // empty model it is always 0.
        const std::size_t at = random() % (model.size() + 1);
        switch (random() % 4) {
        case 0:
        case 1: {
            // Sizes run from 0 to 39, so empty inserts are tried too.
            std::vector<int> added(random() % 40);
            for (int& value : added)
                value = int(random() % 1000);
            values.insert(at, added);
            model.insert(model.begin() + std::ptrdiff_t(at), added.begin(), added.end());
            break;
        }
        case 2: {
            // Keeps at plus count within the model, so an erase never runs past the end; a count
            // of zero is possible.
            const std::size_t count = random() % (model.size() - at + 1);
            values.erase(at, count);
            model.erase(model.begin() + std::ptrdiff_t(at),
                        model.begin() + std::ptrdiff_t(at + count));
            break;
        }
        case 3: {
            // Keeps to between at and the end, so the range may be empty.
            const std::size_t to = at + random() % (model.size() - at + 1);
            values.addToRange(at, to, 3);
            for (std::size_t i = at; i < to; ++i)
                model[i] += 3;
            break;
        }
        }
        ASSERT_TRUE(values.valid());
        ASSERT_EQ(contents(values), model) << "step " << step;
        if (!model.empty()) {
            const std::size_t probe = random() % model.size();
            // Checks indexing at a random position, not only the whole contents.
            ASSERT_EQ(values[probe], model[probe]);
        }
    }
}

TEST(SplitVector, ErasingJustBeforeTheGapWidensIt)
{
    SplitVector<int> values;
    values.insert(0, std::vector<int>{1, 2, 3, 4, 5});
    values.erase(3, 2); // the gap is at the end, right after them
    EXPECT_EQ(values.gapStart(), 3u);
    values.erase(1, 2); // ends where the gap starts
    // Trace: 1..5 loses 4 and 5, then 2 and 3, so only 1 is left.
    EXPECT_EQ(values.gapStart(), 1u);
    EXPECT_EQ(contents(values), (std::vector<int>{1}));
}

} // namespace
