/*
 * Finds a window's pixel density and moves a window to a rectangle given at 96 dpi, scaled to that
 * density. dpiOf asks the system about the window where it can, and otherwise takes the screen's
 * vertical density. designedField maps a description's property name to the DesignedRect member it
 * fills, and placeScaled scales each member with MulDiv before one SetWindowPos.
 */
#include "DpiScale.h"

namespace skrivia::win32 {

// GetDpiForWindow came with Windows 10; before it, every monitor has the system's density.
int dpiOf(HWND window)
{
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    // Looked up once, on the first call; where user32 lacks the function the pointer stays null,
    // and every call takes the screen's density.
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow && window) {
        // A zero answer falls through to the screen, and a failed screen query to 96, so scaled()
        // then leaves values as designed.
        if (const UINT dpi = getDpiForWindow(window))
            return int(dpi);
    }
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : designDpi;
}

int DesignedRect::*designedField(std::string_view property)
{
    if (property == "Left")
        return &DesignedRect::left;
    if (property == "Top")
        return &DesignedRect::top;
    if (property == "Width")
        return &DesignedRect::width;
    if (property == "Height")
        return &DesignedRect::height;
    return nullptr;
}

// At 144 dpi a designed width of 200 becomes MulDiv(200, 144, 96) = 300.
void placeScaled(HWND window, const DesignedRect& designed, int dpi)
{
    ::SetWindowPos(window, nullptr, scaled(designed.left, dpi), scaled(designed.top, dpi), scaled(designed.width, dpi),
                   scaled(designed.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace skrivia::win32
