#include "SystemMessageBox.h"

namespace skrivia::win32 {
namespace {

HHOOK placingHook = nullptr;

// The box's window is activated before it is first drawn: it moves there, once.
LRESULT CALLBACK centreOnActivation(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        const auto box = reinterpret_cast<HWND>(wParam);
        RECT outer{};
        ::GetWindowRect(box, &outer);
        const int width = outer.right - outer.left;
        const int height = outer.bottom - outer.top;
        // The screen its owner is on, the primary one for a box without an owner.
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        ::GetMonitorInfoW(::MonitorFromWindow(::GetWindow(box, GW_OWNER), MONITOR_DEFAULTTOPRIMARY), &monitor);
        const RECT& screen = monitor.rcMonitor;
        ::SetWindowPos(box, nullptr, screen.left + (screen.right - screen.left - width) / 2,
                       screen.top + (screen.bottom - screen.top - height) / 2, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        const HHOOK hook = placingHook;
        placingHook = nullptr;
        ::UnhookWindowsHookEx(hook);
        return 0;
    }
    return ::CallNextHookEx(placingHook, code, wParam, lParam);
}

} // namespace

void showMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT icon,
                    BoxPlace place)
{
    if (place == BoxPlace::CentredOnScreen)
        placingHook = ::SetWindowsHookExW(WH_CBT, centreOnActivation, nullptr, ::GetCurrentThreadId());
    ::MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | icon | MB_TASKMODAL);
    if (placingHook) {
        ::UnhookWindowsHookEx(placingHook);
        placingHook = nullptr;
    }
}

} // namespace skrivia::win32
