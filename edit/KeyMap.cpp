/*
 * Turns a key and its modifiers into an edit command. The edit bindings are tried first and must
 * match the modifiers exactly. The move bindings are then tried with Shift taken off, and a Shift
 * that was held makes the move extend the selection. caretMoveOf maps a move command onto the
 * CaretMove the editor takes, and gives nothing for any other command.
 */
#include "KeyMap.h"

#include <array>

namespace skrivia::edit {
namespace {

// One key with one exact set of modifiers, and the command it gives.
struct Binding {
    Key key;
    Modifiers modifiers;
    EditCommand command;
};

// The moves; Shift with any of them extends the selection instead.
constexpr std::array moves{
    Binding{Key::Left, NoModifier, EditCommand::CharacterLeft},
    Binding{Key::Right, NoModifier, EditCommand::CharacterRight},
    Binding{Key::Left, Control, EditCommand::WordLeft},
    Binding{Key::Right, Control, EditCommand::WordRight},
    Binding{Key::Up, NoModifier, EditCommand::RowUp},
    Binding{Key::Down, NoModifier, EditCommand::RowDown},
    Binding{Key::Up, Control, EditCommand::RowUp},
    Binding{Key::Down, Control, EditCommand::RowDown},
    Binding{Key::PageUp, NoModifier, EditCommand::PageUp},
    Binding{Key::PageDown, NoModifier, EditCommand::PageDown},
    Binding{Key::PageUp, Control, EditCommand::PageUp},
    Binding{Key::PageDown, Control, EditCommand::PageDown},
    Binding{Key::Home, NoModifier, EditCommand::RowStart},
    Binding{Key::End, NoModifier, EditCommand::RowEnd},
    Binding{Key::Home, Control, EditCommand::DocumentStart},
    Binding{Key::End, Control, EditCommand::DocumentEnd},
};

// The edits and the clipboard, as the system's text box has them.
constexpr std::array edits{
    Binding{Key::Backspace, NoModifier, EditCommand::DeleteBackward},
    Binding{Key::Backspace, Shift, EditCommand::DeleteBackward},
    Binding{Key::Delete, NoModifier, EditCommand::DeleteForward},
    Binding{Key::Backspace, Control, EditCommand::DeleteWordBackward},
    Binding{Key::Backspace, Control | Shift, EditCommand::DeleteWordBackward},
    Binding{Key::Delete, Control, EditCommand::DeleteWordForward},
    Binding{Key::Delete, Control | Shift, EditCommand::DeleteWordForward},
    Binding{Key::Return, NoModifier, EditCommand::NewLine},
    Binding{Key::Return, Shift, EditCommand::NewLine},
    Binding{Key::Return, Control, EditCommand::NewLine},
    Binding{Key::Return, Control | Shift, EditCommand::NewLine},
    Binding{Key::M, Control, EditCommand::NewLine}, // the control character CR
    Binding{Key::M, Control | Shift, EditCommand::NewLine},
    Binding{Key::Z, Control, EditCommand::Undo},
    Binding{Key::Y, Control, EditCommand::Redo},
    Binding{Key::Z, Control | Shift, EditCommand::Redo},
    Binding{Key::Backspace, Alt, EditCommand::Undo},
    Binding{Key::Backspace, Alt | Shift, EditCommand::Redo},
    Binding{Key::C, Control, EditCommand::Copy},
    Binding{Key::Insert, Control, EditCommand::Copy},
    Binding{Key::X, Control, EditCommand::Cut},
    Binding{Key::Delete, Shift, EditCommand::CutOrDeleteBackward},
    Binding{Key::V, Control, EditCommand::Paste},
    Binding{Key::Insert, Shift, EditCommand::Paste},
    Binding{Key::A, Control, EditCommand::SelectAll},
};

} // namespace

std::optional<CaretMove> caretMoveOf(EditCommand command)
{
    // One case for each command in the moves table, each mapped to the CaretMove of the same name.
    switch (command) {
    case EditCommand::CharacterLeft:
        return CaretMove::CharacterLeft;
    case EditCommand::CharacterRight:
        return CaretMove::CharacterRight;
    case EditCommand::WordLeft:
        return CaretMove::WordLeft;
    case EditCommand::WordRight:
        return CaretMove::WordRight;
    case EditCommand::RowUp:
        return CaretMove::RowUp;
    case EditCommand::RowDown:
        return CaretMove::RowDown;
    case EditCommand::PageUp:
        return CaretMove::PageUp;
    case EditCommand::PageDown:
        return CaretMove::PageDown;
    case EditCommand::RowStart:
        return CaretMove::RowStart;
    case EditCommand::RowEnd:
        return CaretMove::RowEnd;
    case EditCommand::DocumentStart:
        return CaretMove::DocumentStart;
    case EditCommand::DocumentEnd:
        return CaretMove::DocumentEnd;
    // Edits and clipboard commands, Undo or Paste say, are no caret move.
    default:
        return std::nullopt;
    }
}

std::optional<KeyCommand> commandFor(Key key, Modifiers modifiers)
{
    // Edits come first, with Shift counted: Shift+Backspace deletes backward and Shift+Delete cuts
    // or deletes. An edit never extends the selection.
    for (const Binding& binding : edits) {
        if (binding.key == key && binding.modifiers == modifiers)
            return KeyCommand{binding.command, false};
    }
    // Example: Ctrl+Shift+Left matches no edit; extend is true and rest is Control, so it gives
    // WordLeft extending the selection.
    const bool extend = modifiers & Shift;
    // Every modifier but Shift stays, so Alt+Left finds no move and gives nothing.
    const Modifiers rest = modifiers & Modifiers(~Shift);
    for (const Binding& binding : moves) {
        if (binding.key == key && binding.modifiers == rest)
            return KeyCommand{binding.command, extend};
    }
    // A key bound to nothing, such as a letter with no modifier, gives no command.
    return std::nullopt;
}

} // namespace skrivia::edit
