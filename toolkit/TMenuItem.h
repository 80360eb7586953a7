#pragma once
// A menu item: a command in a menu, a separator (caption "-"), or, when it holds items of its
// own, a menu of the bar or a submenu. Its shortcut is matched by the window before the
// focused control sees the key.
#include "TComponent.h"

#include <QObject>

class QAction;
class QMenu;
class TMainMenu;

class TMenuItem : public QObject, public TComponent {
    Q_OBJECT
public:
    TMenuItem(TMainMenu& bar, bool opensSubmenu);
    TMenuItem(TMenuItem& menu, bool opensSubmenu);

    QAction* action() const { return action_; }
    QMenu* submenu() const { return submenu_; }
    QString Caption() const { return caption_; }
    int ShortCut() const { return shortCut_; }

    bool applyProperty(const QString& name, const DescriptionValue& value) override;
    bool bindEvent(const QString& event, std::function<void()> handler) override;

private:
    void attach(QWidget* container, bool opensSubmenu);
    void setCaption(const QString& caption);
    void setShortCut(int value);

    QMenu* submenu_ = nullptr; // only for an item that holds items
    QAction* action_ = nullptr;
    QString caption_;
    int shortCut_ = 0;
};
