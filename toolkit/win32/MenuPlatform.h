#pragma once
// The menus' Win32 parts. The items are read from the description one by one, so the bar
// keeps them as a tree and makes the window's menu bar and its shortcuts from it before the
// window is shown (and again after any change): the bar's menus, submenus, separators, each
// shortcut's text at the right of its item, and the accelerator table that sends a shortcut to
// its item's command before the control with the focus sees the key.
#include "FormWindow.h"
#include "MenuBar.h"
#include "TMainMenu.h"
#include "TMenuItem.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace skrivia::win32 {

struct MenuNode {
    std::wstring caption;
    int shortCut = 0;
    UINT command = 0;
    bool holdsItems = false;
    std::function<void()> onClick;
    std::vector<MenuNode*> items;
};

} // namespace skrivia::win32

class TMainMenu::Platform {
public:
    explicit Platform(skrivia::win32::FormWindow& form);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // A new item at the end of the bar, or of the menu given; the bar owns it.
    skrivia::win32::MenuNode& addItem(skrivia::win32::MenuNode* menu, bool holdsItems);
    // The tree has changed: the menu bar is made anew before the window is next shown.
    void changed() { stale_ = true; }

    HMENU menuBar() const { return menu_; }

private:
    void attach();
    bool command(UINT id) const;

    skrivia::win32::FormWindow& form_;
    std::vector<std::unique_ptr<skrivia::win32::MenuNode>> nodes_;
    std::vector<skrivia::win32::MenuNode*> bar_;
    HMENU menu_ = nullptr;
    std::optional<skrivia::win32::Accelerators> accelerators_;
    bool stale_ = true;
    int hook_;
    int filter_;
};

class TMenuItem::Platform {
public:
    Platform(TMainMenu::Platform& bar, skrivia::win32::MenuNode& node) : bar_(bar), node_(node) {}

    TMainMenu::Platform& bar() const { return bar_; }
    skrivia::win32::MenuNode& node() const { return node_; }

private:
    TMainMenu::Platform& bar_;
    skrivia::win32::MenuNode& node_;
};
