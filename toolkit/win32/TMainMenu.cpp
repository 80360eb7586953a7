/*
 * Builds a form's menu bar and keyboard shortcuts from a tree of nodes that menu items add. Adding
 * a node only marks the bar stale; the bar and its accelerator table are made again just before
 * the form is shown, if stale. A hook on the owner's WM_COMMAND runs the matching node's onClick
 * for menu and accelerator commands. A message filter translates shortcut keys pressed in the
 * form's own windows.
 */
#include "TMainMenu.h"

#include "FormPlatform.h"
#include "MenuPlatform.h"
#include "MessageLoop.h"

using skrivia::win32::MenuEntry;
using skrivia::win32::MenuNode;

namespace {

// Commands are numbered above the identifiers the system's own controls and dialogs use.
constexpr UINT firstCommand = 1000;

// A caption of "-" becomes a separator. A separator or an item holding items gets command 0, so
// only a clickable item sends one. Children are converted the same way, depth first.
std::vector<MenuEntry> entriesOf(const std::vector<MenuNode*>& nodes)
{
    std::vector<MenuEntry> entries;
    for (const MenuNode* node : nodes) {
        MenuEntry entry;
        entry.caption = node->caption;
        entry.separator = node->caption == L"-";
        entry.shortCut = node->shortCut;
        entry.command = node->holdsItems || entry.separator ? 0 : node->command;
        entry.items = entriesOf(node->items);
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace

TMainMenu::Platform::Platform(skrivia::win32::FormWindow& form) : form_(form)
{
    form_.beforeShow = [this] {
        if (stale_)
            attach();
    };
    hook_ = form_.addMessageHook([this](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        // A menu's command has no control behind it; an accelerator's is marked 1.
        if (message != WM_COMMAND || lParam != 0 || HIWORD(wParam) > 1)
            return false;
        result = 0;
        return command(LOWORD(wParam));
    });
    // Only keys meant for this window and its controls are its shortcuts: Ctrl+H in the Find
    // dialog or an information window stays theirs.
    filter_ = skrivia::win32::addMessageFilter([this](MSG& message) {
        return accelerators_ && message.hwnd && ::GetAncestor(message.hwnd, GA_ROOT) == form_.handle() &&
               accelerators_->translate(form_.handle(), message);
    });
}

TMainMenu::Platform::~Platform()
{
    skrivia::win32::removeMessageFilter(filter_);
    form_.removeMessageHook(hook_);
    form_.beforeShow = nullptr;
    // The menu is taken off the window only if it is still the one set there; it is destroyed
    // either way.
    if (menu_ && ::GetMenu(form_.handle()) == menu_)
        ::SetMenu(form_.handle(), nullptr);
    if (menu_)
        ::DestroyMenu(menu_);
}

MenuNode& TMainMenu::Platform::addItem(MenuNode* menu, bool holdsItems)
{
    auto node = std::make_unique<MenuNode>();
    node->holdsItems = holdsItems;
    // Numbers follow the order of adding, so the third node made gets 1002 and no two nodes share
    // one.
    node->command = firstCommand + UINT(nodes_.size());
    (menu ? menu->items : bar_).push_back(node.get());
    nodes_.push_back(std::move(node));
    stale_ = true;
    return *nodes_.back();
}

void TMainMenu::Platform::attach()
{
    const std::vector<MenuEntry> entries = entriesOf(bar_);
    // The new menu is set on the window before the old one is destroyed, so the window is never
    // left holding a destroyed menu.
    const HMENU made = skrivia::win32::createMenuBar(entries);
    ::SetMenu(form_.handle(), made);
    if (menu_)
        ::DestroyMenu(menu_);
    menu_ = made;
    accelerators_.reset();
    // The accelerator table is built from the same entries as the bar, so shortcuts and menu
    // captions agree.
    accelerators_.emplace(entries);
    stale_ = false;
}

bool TMainMenu::Platform::command(UINT id) const
{
    for (const auto& node : nodes_) {
        // A node that holds items is skipped even if its number matches, so such a number returns
        // false and the message goes on.
        if (node->command == id && !node->holdsItems) {
            if (node->onClick)
                node->onClick();
            // The command counts as handled even with no onClick bound, so it goes no further.
            return true;
        }
    }
    return false;
}

TMainMenu::TMainMenu(TForm& form) : platform_(std::make_unique<Platform>(form.platform().window())) {}

TMainMenu::~TMainMenu() = default;
