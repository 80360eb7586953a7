/*
 * Maps each edit command onto Editor calls and reports whether the text changed and whether a
 * selection was made, so the platform knows what followed. Caret moves go through caretMoveOf
 * before the switch, and cut and paste go through the platform's clipboard. canRun answers the
 * same commands for menu items without running them.
 */
#include "EditCommands.h"

#include "Editor.h"

namespace skrivia::edit {
namespace {

CommandResult cut(Editor& editor, Clipboard& clipboard)
{
    if (editor.selection().empty())
        return {};
    // The clipboard weighs the copy together with the undo record the cut will keep. Where that
    // does not fit, it raises before editor.cut(), and neither the text nor the clipboard changes.
    clipboard.copyBytes(editor.selectedText(), editor.undoCopyOfSelection());
    editor.cut();
    return {true, false};
}

CommandResult paste(Editor& editor, Clipboard& clipboard)
{
    const std::string bytes = clipboard.pastedBytes();
    // An empty clipboard leaves the selection in place rather than deleting it.
    if (bytes.empty())
        return {};
    editor.replaceSelection(bytes);
    return {true, false};
}

} // namespace

CommandResult runCommand(KeyCommand command, Editor& editor, Layout& layout, std::size_t pageRows,
                         Clipboard& clipboard)
{
    if (const auto how = caretMoveOf(command.command)) {
        editor.move(*how, command.extend, layout, pageRows);
        // A move reports a selection made only when Shift extended it.
        return {false, command.extend};
    }
    switch (command.command) {
    case EditCommand::DeleteBackward:
        editor.deleteBackward();
        return {true, false};
    case EditCommand::DeleteForward:
        editor.deleteForward();
        return {true, false};
    case EditCommand::DeleteWordBackward:
        editor.deleteWordBackward();
        return {true, false};
    case EditCommand::DeleteWordForward:
        editor.deleteWordForward();
        return {true, false};
    case EditCommand::NewLine:
        // A new line always inserts CR LF, the document's only line break.
        editor.type("\r\n");
        return {true, false};
    case EditCommand::Undo:
        return {editor.undo(), false};
    case EditCommand::Redo:
        return {editor.redo(), false};
    case EditCommand::Copy:
        if (!editor.selection().empty())
            clipboard.copyBytes(editor.selectedText(), 0);
        return {};
    case EditCommand::Cut:
        return cut(editor, clipboard);
    case EditCommand::CutOrDeleteBackward:
        if (!editor.selection().empty())
            return cut(editor, clipboard);
        editor.deleteBackward(); // as the system's text box does with no selection
        return {true, false};
    case EditCommand::Paste:
        return paste(editor, clipboard);
    case EditCommand::SelectAll:
        editor.selectAll();
        return {false, true};
    default:
        return {};
    }
}

bool canRun(EditCommand command, const Editor& editor, bool clipboardHasText)
{
    const bool selected = !editor.selection().empty();
    switch (command) {
    case EditCommand::Undo:
        return editor.canUndo();
    case EditCommand::Redo:
        return editor.canRedo();
    case EditCommand::Cut:
    case EditCommand::Copy:
    case EditCommand::DeleteForward:
        return selected;
    case EditCommand::Paste:
        return clipboardHasText;
    case EditCommand::SelectAll:
        // Select All is offered only when the text is not empty and not already wholly selected.
        return editor.document().length() > ByteOffset() &&
               editor.selection().length() != editor.document().size();
    default:
        return true;
    }
}

} // namespace skrivia::edit
