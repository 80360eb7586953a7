#pragma once
// The window of long work on Win32: what is done to which file, the system's progress bar
// (moving without a value where the total is not known), how much is done, and a button
// "Avbryt". Esc, the button and the close box ask to stop, until the work is past stopping;
// then the button is disabled and a note says why. The caller keeps it modal (its owner
// disabled) and gives it its messages (takes()).
#include <windows.h>

#include <string>

namespace skrivia::win32 {

class ProgressWindow {
public:
    ProgressWindow(HWND owner, const std::wstring& caption, const std::wstring& action);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    HWND handle() const { return window_; }
    HWND bar() const { return bar_; }
    HWND stopButton() const { return stop_; }

    // percent from 0 to 100, or below 0 for work whose total is not known.
    void showProgress(int percent, const std::wstring& amount);
    void pastStopping(const std::wstring& note);
    bool stopAsked() const { return stopAsked_; }

    // The dialog keys (Tab, Esc, Enter, Space) of a message meant for the window: true when
    // it was one and has been handled.
    bool takes(MSG& message);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT respond(UINT message, WPARAM wParam, LPARAM lParam);
    HWND child(const wchar_t* kind, const std::wstring& text, DWORD style, int id);
    void layOut(int dpi);

    HWND window_ = nullptr;
    HWND action_ = nullptr;
    HWND bar_ = nullptr;
    HWND note_ = nullptr;
    HWND amount_ = nullptr;
    HWND stop_ = nullptr;
    HFONT font_ = nullptr;
    bool busy_ = false; // the bar moves without a value
    bool stopAsked_ = false;
};

} // namespace skrivia::win32
