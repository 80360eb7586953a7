#pragma once
// The edit commands as a text box runs them, for every platform alike: the platform turns a
// key (through the key map) or a menu item into a command and runs it here; only the
// clipboard is its own.
#include "KeyMap.h"
#include "TextView.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace skrivia::edit {

class Editor;
class Layout;

// The platform's clipboard in the document's bytes.
class Clipboard {
public:
    // What a paste puts in the text, already through the input rule; empty when the clipboard
    // has no text. May raise "Text exceeds memo capacity" for a text the memory cannot take.
    virtual std::string pastedBytes() = 0;
    // The bytes on the clipboard, read where they lie. The copies the platform makes of them
    // are weighed first, with alongside bytes more that the command takes after it (a cut's
    // undo record): where they would not fit, it raises "Text exceeds memo capacity" and the
    // clipboard is as it was.
    virtual void copyBytes(TextView bytes, std::size_t alongside) = 0;

protected:
    ~Clipboard() = default;
};

struct CommandResult {
    bool textChanged = false;
    bool selectionMade = false; // a selection grew by Shift or Select All: the primary one follows
};

// Runs one command on the editor; pageRows is how many rows a page moves.
CommandResult runCommand(KeyCommand command, Editor& editor, Layout& layout, std::size_t pageRows,
                         Clipboard& clipboard);

// Whether the command could act now: the right-click menu enables its items by it, its Delete
// being DeleteForward, which it offers only for a selection.
bool canRun(EditCommand command, const Editor& editor, bool clipboardHasText);

} // namespace skrivia::edit
