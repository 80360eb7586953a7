#pragma once
// Finding the system dialogs this test program has open, from the thread that answers them as a
// user would.
#include <windows.h>

#include <chrono>
#include <string>
#include <thread>

namespace our_dialogs {

inline BOOL CALLBACK keepOurDialog(HWND window, LPARAM found)
{
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    wchar_t kind[16] = {};
    ::GetClassNameW(window, kind, 16);
    auto& dialog = *reinterpret_cast<std::pair<HWND, HWND>*>(found);
    if (process == ::GetCurrentProcessId() && ::IsWindowVisible(window) && std::wstring(kind) == L"#32770" &&
        window != dialog.second)
        dialog.first = window;
    return TRUE;
}

// A visible dialog of ours other than the one given, within the time given.
inline HWND waitForDialog(std::chrono::milliseconds patience, HWND other = nullptr)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    do {
        std::pair<HWND, HWND> found{nullptr, other};
        ::EnumWindows(keepOurDialog, LPARAM(&found));
        if (found.first)
            return found.first;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    return nullptr;
}

} // namespace our_dialogs
