#pragma once
// Windows are designed for 96 pixels per inch; on a screen of another density every position,
// size and font height is scaled by the ratio of densities.
#include <windows.h>

#include <string_view>

namespace skrivia::win32 {

inline constexpr int designDpi = 96;

// The density of the monitor the window is on; the system's where the system cannot say.
int dpiOf(HWND window);

inline int scaled(int designed, int dpi)
{
    return ::MulDiv(designed, dpi, designDpi);
}

// A place and size as a window's description gives them, in pixels at 96 dpi.
struct DesignedRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Where a description's Left, Top, Width or Height goes; null for any other property.
int DesignedRect::*designedField(std::string_view property);

// Moves the window to the designed rectangle, scaled to the density.
void placeScaled(HWND window, const DesignedRect& designed, int dpi);

} // namespace skrivia::win32
