#pragma once
// The right-click menu of a text box: Undo, Redo, Cut, Copy, Paste, Delete and Select All, each
// enabled only when it can act, in the desktop's language.
#include <QMenu>

#include <memory>

class MemoWidget;

std::unique_ptr<QMenu> memoContextMenu(MemoWidget& memo);
