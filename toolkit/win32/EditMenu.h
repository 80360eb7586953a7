#pragma once
// The edit area's right-click menu: Undo, Cut, Copy, Paste, Delete, Select All, each enabled
// only when it can act, in the user's interface language (Swedish on a Swedish system,
// English otherwise).
#include "edit/KeyMap.h"

#include <windows.h>

#include <optional>

namespace skrivia::edit {
class Editor;
}

namespace skrivia::win32 {

// The menu as it is for the edit area's state now; its items' identifiers are the commands'
// values plus one. The caller destroys it.
HMENU makeEditMenu(const edit::Editor& editor, bool clipboardHasText);

// Shows the menu at a point on the screen and waits for the user's choice: the command chosen,
// or nothing when the menu was closed.
std::optional<edit::EditCommand> chooseFromEditMenu(HWND owner, POINT at, const edit::Editor& editor,
                                                    bool clipboardHasText);

} // namespace skrivia::win32
