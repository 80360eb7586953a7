#pragma once
// The measures the edit area's parts share: how the layout's units meet the screen's pixels.
namespace memo_measures {

// The layout counts in 64ths of a pixel, so that a row of fractional advances adds up where
// the font puts its glyphs.
constexpr int subpixels = 64;
constexpr int margin = 4; // pixels between the border and the text

} // namespace memo_measures
