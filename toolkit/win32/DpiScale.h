#pragma once
// Windows are designed for 96 pixels per inch; on a screen of another density every position,
// size and font height is scaled by the ratio of densities.
#include <windows.h>

namespace skrivia::win32 {

inline constexpr int designDpi = 96;

// The density of the monitor the window is on; the system's where the system cannot say.
int dpiOf(HWND window);

inline int scaled(int designed, int dpi)
{
    return ::MulDiv(designed, dpi, designDpi);
}

} // namespace skrivia::win32
