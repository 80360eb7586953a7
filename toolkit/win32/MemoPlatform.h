#pragma once
// The edit area's Win32 part: our own edit window on the form's window, at its designed place
// in the client area and in a font of its own, both scaled to the density. TMemo's rules speak
// to the edit core through it, and to the window only to show what changed.
#include "EditWindow.h"
#include "FormWindow.h"
#include "TMemo.h"

#include <string>

class TMemo::Platform : public skrivia::win32::FormChild {
public:
    explicit Platform(TForm& owner);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    skrivia::win32::EditWindow& edit() { return edit_; }
    skrivia::win32::FormWindow& form() { return form_; }
    skrivia::edit::Editor& editor() { return edit_.editor(); }

    // After a change made from outside: the view follows the caret, or goes to the start.
    void showCaret() { edit_.showCaret(); }
    void showStart() { edit_.showStart(); }
    void refresh() { edit_.refresh(); }
    // Gives the edit window the keyboard focus and activates its form.
    void focus();
    // The designed place and font.
    bool applyProperty(std::string_view name, const DescriptionValue& value);

    void layOut(int dpi) override;

private:
    skrivia::win32::FormWindow& form_;
    skrivia::win32::EditWindow edit_;
    skrivia::win32::DesignedRect designed_;
    std::wstring fontName_ = L"MS Sans Serif";
    int fontHeight_ = 16;
    skrivia::win32::Font font_;
};
