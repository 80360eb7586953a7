// Where a dialog opens: centred across the monitor, with twice as much free space below it as
// above it, and never off the monitor's top or left edge.
#include "qt/DialogPlacement.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogPlacement, CentredAcrossWithTwiceTheSpaceBelow)
{
    // Each case can be traced by hand: x is half the free width, y a third of the free height,
    // both from the monitor's corner. "Below a top panel": (1920 - 600) / 2 = 660, and (1048 -
    // 400) / 3 = 216 below the top at 32. "Odd free space": 599 / 2 = 299 and 599 / 3 = 199.
    const struct {
        const char* name;
        QSize dialog;
        QRect monitor;
        QPoint at;
    } cases[] = {
        {"plain", {400, 100}, {0, 0, 1000, 700}, {300, 200}},
        {"right-hand monitor", {400, 100}, {1920, 0, 1000, 700}, {2220, 200}},
        {"monitor above and left",
         {200, 100},
         {-1280, -1024, 1280, 1024},
         {-1280 + 540, -1024 + 308}},
        {"below a top panel", {600, 400}, {0, 32, 1920, 1048}, {660, 32 + 216}},
        {"odd free space rounds down", {401, 101}, {0, 0, 1000, 700}, {299, 199}},
        {"just fits", {1000, 700}, {0, 0, 1000, 700}, {0, 0}},
        {"wider than the monitor", {1200, 100}, {100, 0, 1000, 700}, {100, 200}},
        {"taller than the monitor", {400, 900}, {0, 50, 1000, 700}, {300, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dialogPlacement(c.dialog, c.monitor), c.at);
    }
}

TEST(DialogPlacement, SpaceBelowIsTwiceTheSpaceAbove)
{
    const QRect monitor(0, 0, 1366, 768);
    // 768 and each height are multiples of 3, so the free height always splits into thirds without
    // rounding and the exact 2:1 check holds.
    for (int height = 0; height <= 768; height += 3) {
        SCOPED_TRACE(height);
        const QPoint at = dialogPlacement({300, height}, monitor);
        const int above = at.y() - monitor.top();
        // QRect::bottom() is top + height - 1, hence the + 1.
        const int below = monitor.bottom() + 1 - (at.y() + height);
        EXPECT_EQ(below, 2 * above);
        EXPECT_EQ(at.x(), (1366 - 300) / 2);
    }
}

} // namespace
