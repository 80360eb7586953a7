#pragma once
// The edit control's keys as data: which key, with which modifiers, gives which command. The
// platform turns its key event into a Key and its modifiers and asks commandFor; the table is
// the one place where a key's meaning is written, for every platform alike.
#include "CaretMove.h"

#include <cstdint>
#include <optional>

namespace skrivia::edit {

enum class Key : std::uint8_t {
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Backspace,
    Delete,
    Insert,
    Return,
    A,
    C,
    M,
    V,
    X,
    Y,
    Z,
};

// Bits: the modifiers held with a key. With Alt only Backspace makes a command (undo).
enum Modifier : std::uint8_t { NoModifier = 0, Shift = 1, Control = 2, Alt = 4 };
using Modifiers = std::uint8_t;

enum class EditCommand : std::uint8_t {
    CharacterLeft,
    CharacterRight,
    WordLeft,
    WordRight,
    RowUp,
    RowDown,
    PageUp,
    PageDown,
    RowStart,
    RowEnd,
    DocumentStart,
    DocumentEnd, // each also with Extend, as Shift gives it
    DeleteBackward,
    DeleteForward,
    DeleteWordBackward,
    DeleteWordForward,
    NewLine,
    Undo,
    Redo,
    Copy,
    Cut,
    Paste,
    SelectAll,
    CutOrDeleteBackward, // Shift+Delete: the selection cut, or with none the character before
};

struct KeyCommand {
    EditCommand command;
    bool extend = false; // a move that grows the selection from its anchor
};

// The caret move a move command makes; nothing for the other commands.
std::optional<CaretMove> caretMoveOf(EditCommand command);

// What the key does with these modifiers, or nothing when it is no command: the platform then
// lets it type, or passes it on.
std::optional<KeyCommand> commandFor(Key key, Modifiers modifiers);

} // namespace skrivia::edit
