#pragma once
// The file dialogs' Win32 part: the system's open or save dialog, modal to the form's window.
#include "FormWindow.h"
#include "SystemFileDialog.h"
#include "TFileDialog.h"

class TFileDialog::Platform {
public:
    Platform(skrivia::win32::FormWindow& owner, skrivia::win32::SystemFileDialog::Kind kind)
        : owner_(owner), dialog_(kind)
    {
    }

    skrivia::win32::FormWindow& owner() const { return owner_; }
    skrivia::win32::SystemFileDialog& dialog() { return dialog_; }

private:
    skrivia::win32::FormWindow& owner_;
    skrivia::win32::SystemFileDialog dialog_;
};
