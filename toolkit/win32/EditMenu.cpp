/*
 * Builds the edit area's right-click popup menu from a fixed table and shows it. Each command's
 * item is enabled or greyed by whether it can run now, and is labelled in Swedish or English by
 * the user's interface language. The menu waits for a choice and turns the chosen item back into a
 * command. Item identifiers are the command value plus one, so that zero stays free for a
 * dismissed menu.
 */
#include "EditMenu.h"

#include "edit/EditCommands.h"

#include <memory>
#include <type_traits>

namespace skrivia::win32 {
namespace {

using edit::EditCommand;

struct Item {
    EditCommand command;
    const wchar_t* english;
    const wchar_t* swedish;
};

// A null command is a separator.
constexpr Item items[] = {
    {EditCommand::Undo, L"&Undo\tCtrl+Z", L"&\u00C5ngra\tCtrl+Z"},
    {EditCommand::Redo, nullptr, nullptr},
    {EditCommand::Cut, L"Cu&t\tCtrl+X", L"Klipp u&t\tCtrl+X"},
    {EditCommand::Copy, L"&Copy\tCtrl+C", L"&Kopiera\tCtrl+C"},
    {EditCommand::Paste, L"&Paste\tCtrl+V", L"Klistra &in\tCtrl+V"},
    {EditCommand::DeleteForward, L"&Delete", L"Ta &bort"},
    {EditCommand::Redo, nullptr, nullptr},
    {EditCommand::SelectAll, L"Select &All\tCtrl+A", L"&Markera allt\tCtrl+A"},
};

bool swedishInterface()
{
    return PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_SWEDISH;
}

struct MenuDestroyer {
    void operator()(HMENU menu) const { ::DestroyMenu(menu); }
};

} // namespace

HMENU makeEditMenu(const edit::Editor& editor, bool clipboardHasText)
{
    const HMENU menu = ::CreatePopupMenu();
    const bool swedish = swedishInterface();
    for (const Item& item : items) {
        // Any entry without English text becomes a separator, whatever its command.
        if (!item.english) {
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const bool enabled = edit::canRun(item.command, editor, clipboardHasText);
        ::AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), UINT_PTR(item.command) + 1,
                      swedish ? item.swedish : item.english);
    }
    return menu;
}

std::optional<EditCommand> chooseFromEditMenu(HWND owner, POINT at, const edit::Editor& editor,
                                              bool clipboardHasText)
{
    // Owns the menu so it is destroyed on every return after tracking.
    const std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDestroyer> menu(makeEditMenu(editor, clipboardHasText));
    const auto chosen = UINT_PTR(::TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                                  at.x, at.y, 0, owner, nullptr));
    if (chosen == 0)
        return std::nullopt;
    // Undoes the plus one: identifier 1 gives command value 0.
    return EditCommand(chosen - 1);
}

} // namespace skrivia::win32
