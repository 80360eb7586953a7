#pragma once
// A window's menu bar from the form's menu items, and the accelerator table of their shortcuts:
// a shortcut's text stands at the right of its item ("Html-kod" and "Ctrl+H" apart by a tab),
// and its key reaches the menu command before the control with the focus sees it. Captions
// carry no access keys: an "&" in one is shown as it is.
#include <windows.h>

#include <string>
#include <vector>

namespace skrivia::win32 {

struct MenuEntry {
    std::wstring caption;
    UINT command = 0;           // the WM_COMMAND identifier; 0 for a submenu or a separator
    int shortCut = 0;           // the form's value: a key code plus 8192 Shift, 16384 Ctrl, 32768 Alt
    bool separator = false;     // a caption of "-"
    std::vector<MenuEntry> items;
};

// The item's text as the menu shows it.
std::wstring menuItemText(const std::wstring& caption, int shortCut);
// "Ctrl+H", "Shift+Ctrl+F3": modifiers in the order a Windows menu shows them.
std::wstring shortCutText(int shortCut);

// A menu bar for SetMenu: the window that takes it destroys it with itself.
HMENU createMenuBar(const std::vector<MenuEntry>& entries);

class Accelerators {
public:
    explicit Accelerators(const std::vector<MenuEntry>& entries);
    Accelerators(const Accelerators&) = delete;
    Accelerators& operator=(const Accelerators&) = delete;
    ~Accelerators();

    // From the application's loop: true when the message was a shortcut, now sent to window as
    // its item's command.
    bool translate(HWND window, MSG& message) const;

private:
    HACCEL table_ = nullptr;
};

} // namespace skrivia::win32
