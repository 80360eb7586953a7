// What the progress window says of how far long work has come: a percentage where the total
// is known, none where it is not, and whole megabytes with Swedish thousands.
#include "LongWork.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr std::uint64_t megabyte = 1 << 20;

TEST(LongWorkShown, APercentageWhereTheTotalIsKnownAndMegabytesInSwedish)
{
    const struct {
        std::uint64_t done;
        std::optional<std::uint64_t> total;
        int percent;
        const char* amount;
    } cases[] = {
        {0, std::nullopt, -1, "0 MB"},
        {37 * megabyte + 5, std::nullopt, -1, "37 MB"},
        {5 * megabyte, 10 * megabyte, 50, "5 MB av 10 MB"},
        {1500 * megabyte, 3000 * megabyte, 50, "1\u00A0500 MB av 3\u00A0000 MB"},
        {12 * megabyte, 10 * megabyte, 100, "12 MB av 10 MB"}, // a file that grew meanwhile
        {0, 0, 100, "0 MB av 0 MB"},
        {999, 1000, 99, "0 MB av 0 MB"},
        {1234567 * megabyte, 1234567 * megabyte, 100,
         "1\u00A0234\u00A0567 MB av 1\u00A0234\u00A0567 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        const LongWork::Shown shown = LongWork::shownFor(c.done, c.total);
        EXPECT_EQ(shown.percent, c.percent);
        EXPECT_EQ(shown.amount, c.amount);
    }
}

} // namespace
