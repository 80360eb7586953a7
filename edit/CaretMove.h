#pragma once
// The ways the caret moves, by the keys of a text box.
namespace skrivia::edit {

enum class CaretMove : unsigned char {
    CharacterLeft,
    CharacterRight,
    WordLeft,
    WordRight,
    RowStart, // Home
    RowEnd,   // End
    RowUp,
    RowDown,
    PageUp,
    PageDown,
    DocumentStart, // Ctrl+Home
    DocumentEnd,   // Ctrl+End
};

} // namespace skrivia::edit
