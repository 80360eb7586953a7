#pragma once
// The Find dialog's Win32 part: the system's modeless Find dialog owned by the form's window,
// which hands it the dialog's messages; the application's loop hands it its keys.
#include "FormWindow.h"
#include "SystemFindDialog.h"
#include "TFindDialog.h"

class TFindDialog::Platform {
public:
    Platform(TFindDialog& component, skrivia::win32::FormWindow& owner);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    skrivia::win32::SystemFindDialog& dialog() { return dialog_; }

private:
    skrivia::win32::FormWindow& owner_;
    skrivia::win32::SystemFindDialog dialog_;
    int hook_;
    int filter_;
};
