/*
 * Menu items on a form's menu bar. Each item adds a node to the bar's tree, either at the top
 * level or under an item that holds items. It then edits that node's caption, shortcut and click
 * handler. A change of caption or shortcut is reported to the bar, so the bar can be made again.
 */
#include "TMenuItem.h"

#include "MenuPlatform.h"
#include "WideText.h"
#include "text/Error.h"

namespace {

TMenuItem::Platform itemOf(TMenuItem& menu, bool holdsItems)
{
    // Only an item that holds items may have children, and the check throws before any node is
    // added.
    if (!menu.holdsItems())
        throw skrivia::text::Error("only an item that holds items can hold this one");
    TMainMenu::Platform& bar = menu.platform().bar();
    return TMenuItem::Platform(bar, bar.addItem(&menu.platform().node(), holdsItems));
}

// Shift, Ctrl and Alt on a key code, and nothing else.
bool knownShortCut(int value)
{
    // The low byte is the key code. Only the bits 0x2000, 0x4000 and 0x8000 may be set above it:
    // 0x4041 passes with 'A', while 0x0141 is refused for its 0x100 bit.
    const int key = value & 0xFF;
    const bool letterOrDigit = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
    const bool functionKey = key >= VK_F1 && key <= VK_F12;
    const bool other = key == VK_BACK || key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE ||
                       key == VK_SPACE || key == VK_INSERT || key == VK_DELETE;
    return (value & ~(0xFF | 0x2000 | 0x4000 | 0x8000)) == 0 && (letterOrDigit || functionKey || other);
}

} // namespace

TMenuItem::TMenuItem(TMainMenu& bar, bool opensSubmenu)
    : platform_(std::make_unique<Platform>(bar.platform(), bar.platform().addItem(nullptr, opensSubmenu)))
{
}

TMenuItem::TMenuItem(TMenuItem& menu, bool opensSubmenu)
    : platform_(std::make_unique<Platform>(itemOf(menu, opensSubmenu)))
{
}

TMenuItem::~TMenuItem() = default;

bool TMenuItem::holdsItems() const
{
    return platform_->node().holdsItems;
}

void TMenuItem::setCaption(std::string caption)
{
    caption_ = std::move(caption);
    platform_->node().caption = skrivia::win32::wideFromCodePage(caption_);
    platform_->bar().changed();
}

void TMenuItem::setShortCut(int value)
{
    // Zero clears the shortcut and skips the check.
    if (value != 0 && !knownShortCut(value))
        throw skrivia::text::Error("no key has the shortcut value " + std::to_string(value));
    shortCut_ = value;
    platform_->node().shortCut = value;
    platform_->bar().changed();
}

bool TMenuItem::bindEvent(std::string_view event, std::function<void()> handler)
{
    // OnClick is an item's only event; any other name returns false for the caller to deal with.
    if (event != "OnClick")
        return false;
    platform_->node().onClick = std::move(handler);
    return true;
}
