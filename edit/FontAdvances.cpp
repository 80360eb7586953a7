/*
 * Turns a measured font into the layout's advance table. Each byte gets its width rounded to the
 * nearest subpixel. A byte drawn as a mark gets its label's width plus padding. The tab stop is
 * eight average characters.
 */
#include "FontAdvances.h"

#include "ViewMeasures.h"
#include "text/ShownBytes.h"

#include <algorithm>
#include <cmath>

namespace skrivia::edit {

namespace {

constexpr double markPaddingPixels = 4; // the box and a pixel of room each side

} // namespace

LayoutMetrics advanceTable(const MeasuredFont& font)
{
    LayoutMetrics metrics;
    // Example: a label 9.3 pixels wide gives ceil 10 plus 4, so a mark is 14 pixels wide.
    const double markWidth = std::ceil(font.markLabelWidth) + markPaddingPixels;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const double width = text::drawnAsMark(byte) ? markWidth : font.characterWidth[std::size_t(b)];
        metrics.advance[std::size_t(b)] = subpixelsNearest(width);
    }
    // Never below one subpixel, so a zero average width, as in a default MeasuredFont, still gives
    // a tab stop.
    metrics.tabWidth = std::max(Subpixels(1), subpixelsNearest(font.averageCharacterWidth * 8));
    return metrics;
}

} // namespace skrivia::edit
