#pragma once
// The measures that both platforms' views of the edit control share, so that a text wraps and
// sits alike on each. The layout counts horizontal measures in subpixels, 64ths of a pixel, so
// that a row of fractional advances adds up where the font puts its glyphs; a view measures its
// font in subpixels and turns them into pixels only where it draws or takes a click.
#include "Subpixels.h"

#include <cmath>

namespace skrivia::edit {

constexpr int subpixelsPerPixel = 64;

// Pixels between a view's border and its text, at 96 dots per inch.
constexpr int textMarginPixels = 4;

// A row is as high as the font's cell, its ascent and its descent, as in the system's text box,
// which adds none of the leading the font suggests between lines.
constexpr int rowHeightPixels(int ascent, int descent)
{
    return ascent + descent > 0 ? ascent + descent : 1;
}

constexpr Subpixels subpixelsIn(int pixels)
{
    return Subpixels(pixels * subpixelsPerPixel);
}

// A font's fractional advance, to the nearest subpixel.
inline Subpixels subpixelsNearest(double pixels)
{
    return Subpixels(int(std::lround(pixels * subpixelsPerPixel)));
}

// The whole pixels in subpixels, cut toward zero: where a screen position falls.
constexpr int wholePixelsIn(Subpixels subpixels)
{
    return subpixels.count() / subpixelsPerPixel;
}

// The pixels in subpixels with their fraction, for a painter that places glyphs by it.
constexpr double pixelsIn(Subpixels subpixels)
{
    return double(subpixels.count()) / subpixelsPerPixel;
}

} // namespace skrivia::edit
