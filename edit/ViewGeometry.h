#pragma once
// A view's pixels: a point and a rectangle in the text area's own coordinates, whose origin is
// the area's top-left corner. A platform view adds where its text area lies in its window.
namespace skrivia::edit {

struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

// right and bottom lie just outside, as in a system rectangle; empty() for a rectangle that is
// nowhere (a byte whose row is not shown).
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool operator==(const PixelRect&) const = default;
};

} // namespace skrivia::edit
