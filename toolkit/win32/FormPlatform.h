#pragma once
// A form's Win32 part: its top-level window, the parent of every window of its components.
#include "FormWindow.h"
#include "TForm.h"

class TForm::Platform {
public:
    explicit Platform(const std::wstring& kind) : window_(kind) {}

    skrivia::win32::FormWindow& window() { return window_; }

private:
    skrivia::win32::FormWindow window_;
};
