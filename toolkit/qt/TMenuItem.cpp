#include "TMenuItem.h"

#include "AnsiString.h"
#include "MenuPlatform.h"
#include "ShortCut.h"
#include "text/Error.h"

namespace {

QWidget* itemsOf(TMenuItem& menu)
{
    if (!menu.holdsItems())
        throw skrivia::text::Error("only an item that holds items can hold this one");
    return menu.platform().submenu();
}

} // namespace

// The action belongs to its container: a menu's own action to the menu, a command's to the
// menu or bar it sits in.
TMenuItem::Platform::Platform(QWidget* container, bool opensSubmenu)
{
    if (opensSubmenu) {
        submenu_ = new QMenu(container);
        action_ = submenu_->menuAction();
    } else {
        action_ = new QAction(container);
    }
    container->addAction(action_);
}

TMenuItem::TMenuItem(TMainMenu& bar, bool opensSubmenu)
    : platform_(std::make_unique<Platform>(&bar.platform().menuBar(), opensSubmenu))
{
}

TMenuItem::TMenuItem(TMenuItem& menu, bool opensSubmenu)
    : platform_(std::make_unique<Platform>(itemsOf(menu), opensSubmenu))
{
}

TMenuItem::~TMenuItem() = default;

bool TMenuItem::holdsItems() const
{
    return platform_->submenu() != nullptr;
}

void TMenuItem::setCaption(std::string caption)
{
    caption_ = std::move(caption);
    QAction& action = platform_->action();
    if (caption_ == "-") {
        action.setSeparator(true);
        return;
    }
    // Captions carry no access keys: an "&" is shown as it stands.
    const QString text = fromAnsi(caption_);
    QString shown = text;
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    action.setText(shown);
    if (QMenu* submenu = platform_->submenu()) {
        submenu->setTitle(shown);
        // Qt names an open menu after its window title, which a menu of ours never has.
        submenu->setAccessibleName(text);
    }
}

void TMenuItem::setShortCut(int value)
{
    const QKeySequence sequence = keySequenceFromShortCut(value);
    if (value != 0 && sequence.isEmpty())
        throw skrivia::text::Error("no key has the shortcut value " + std::to_string(value));
    shortCut_ = value;
    platform_->action().setShortcut(sequence);
}

bool TMenuItem::bindEvent(std::string_view event, std::function<void()> handler)
{
    if (event != "OnClick")
        return false;
    QAction& action = platform_->action();
    QObject::connect(&action, &QAction::triggered, &action, [handler = std::move(handler)] { handler(); });
    return true;
}
