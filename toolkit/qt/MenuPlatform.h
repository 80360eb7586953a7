#pragma once
// The menus' Qt parts: the form's menu bar, and an item's action with, for an item that holds
// items, the menu it opens. Qt parents own them all.
#include "TMainMenu.h"
#include "TMenuItem.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

class TMainMenu::Platform {
public:
    explicit Platform(QMenuBar* bar) : bar_(bar) {}

    QMenuBar& menuBar() const { return *bar_; }

private:
    QPointer<QMenuBar> bar_;
};

class TMenuItem::Platform {
public:
    Platform(QWidget* container, bool opensSubmenu);

    QAction& action() const { return *action_; }
    QMenu* submenu() const { return submenu_; } // only for an item that holds items

private:
    QPointer<QMenu> submenu_;
    QPointer<QAction> action_;
};
