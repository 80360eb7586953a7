#pragma once
// The edit area's Win32 part: the system's multi-line edit control on the form's window, at its
// designed place in the client area and in a font of its own, both scaled to the density.
#include "EditControl.h"
#include "FormWindow.h"
#include "TMemo.h"

#include <string>

class TMemo::Platform : public skrivia::win32::FormChild {
public:
    explicit Platform(skrivia::win32::FormWindow& form);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    skrivia::win32::EditControl& edit() { return edit_; }
    skrivia::win32::FormWindow& form() { return form_; }

    void setDesigned(int skrivia::win32::DesignedRect::*field, int value);
    void setFontName(const std::wstring& name);
    void setFontHeight(int height);

    void layOut(int dpi) override;

    // The text as Text() last read it, where the view it gives lies.
    std::string snapshot;
    std::size_t capacity = 0;

private:
    skrivia::win32::FormWindow& form_;
    skrivia::win32::EditControl edit_;
    skrivia::win32::DesignedRect designed_;
    std::wstring fontName_ = L"MS Sans Serif";
    int fontHeight_ = 16;
    skrivia::win32::Font font_;
};
