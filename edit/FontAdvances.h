#pragma once
// The layout's advance table from a font as a platform measures it: each byte's drawn
// character, a control byte's mark in a box a little wider than its label, tab stops eight average
// characters apart. The platform only measures; the rule is this one on both.
#include "RowWrap.h"

#include <array>

namespace skrivia::edit {

struct MeasuredFont {
    std::array<double, 256> characterWidth{}; // pixels, each byte's drawn character alone
    double markLabelWidth = 0;                // pixels, a mark's label ("00") in its smaller face
    double averageCharacterWidth = 0;         // pixels
    int rowHeight = 1;                        // pixels from one row's top to the next
    int ascent = 1;                           // pixels from a row's top to its baseline
};

// A mark's label is drawn in a smaller face of the font: this much of its size, and no less
// than minimumMarkPixels high.
constexpr double markFaceScale = 0.7;
constexpr int minimumMarkPixels = 6;

// The advances in subpixels; the wrap width is left for the view to set.
LayoutMetrics advanceTable(const MeasuredFont& font);

} // namespace skrivia::edit
