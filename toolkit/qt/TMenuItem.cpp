#include "TMenuItem.h"

#include "ShortCut.h"
#include "TMainMenu.h"
#include "text/Error.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

TMenuItem::TMenuItem(TMainMenu& bar, bool opensSubmenu) : QObject(&bar)
{
    attach(bar.menuBar(), opensSubmenu);
}

TMenuItem::TMenuItem(TMenuItem& menu, bool opensSubmenu) : QObject(&menu)
{
    if (!menu.submenu())
        throw skrivia::text::Error("only an item that holds items can hold this one");
    attach(menu.submenu(), opensSubmenu);
}

void TMenuItem::attach(QWidget* container, bool opensSubmenu)
{
    if (opensSubmenu) {
        submenu_ = new QMenu(container);
        action_ = submenu_->menuAction();
    } else {
        action_ = new QAction(this);
    }
    container->addAction(action_);
}

bool TMenuItem::applyProperty(const QString& name, const DescriptionValue& value)
{
    if (name == QLatin1String("Caption"))
        setCaption(stringValue(value));
    else if (name == QLatin1String("ShortCut"))
        setShortCut(intValue(value));
    else
        return false;
    return true;
}

void TMenuItem::setCaption(const QString& caption)
{
    caption_ = caption;
    if (caption == QLatin1String("-")) {
        action_->setSeparator(true);
        return;
    }
    // Captions carry no access keys: an "&" is shown as it stands.
    QString shown = caption;
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    action_->setText(shown);
    if (submenu_) {
        submenu_->setTitle(shown);
        // Qt names an open menu after its window title, which a menu of ours never has.
        submenu_->setAccessibleName(caption);
    }
}

void TMenuItem::setShortCut(int value)
{
    const QKeySequence sequence = keySequenceFromShortCut(value);
    if (value != 0 && sequence.isEmpty())
        throw skrivia::text::Error("no key has the shortcut value " + std::to_string(value));
    shortCut_ = value;
    action_->setShortcut(sequence);
}

bool TMenuItem::bindEvent(const QString& event, std::function<void()> handler)
{
    if (event != QLatin1String("OnClick"))
        return false;
    connect(action_, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    return true;
}
