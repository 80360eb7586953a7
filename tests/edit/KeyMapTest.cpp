// The key map: what each key and its modifiers mean, as the system's text box has them.
#include "edit/KeyMap.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace skrivia::edit;

// Each case gives a key, its modifiers and the command commandFor should return; for moves, extend
// is true in the Shift cases, as with Shift+Left and Shift+PageDown.
TEST(KeyMap, KeysGiveTheCommandsOfATextBox)
{
    // A local unnamed struct lets each case be brace-initialised with its name first, which
    // SCOPED_TRACE later prints.
    const struct {
        const char* name;
        Key key;
        Modifiers modifiers;
        // An empty expected means commandFor gives no command, as for a letter alone or Alt with
        // Enter, a letter or Left.
        std::optional<KeyCommand> expected;
    } cases[] = {
        {"Left", Key::Left, NoModifier, KeyCommand{EditCommand::CharacterLeft, false}},
        {"Shift+Left extends", Key::Left, Shift, KeyCommand{EditCommand::CharacterLeft, true}},
        {"Ctrl+Shift+Right extends by a word", Key::Right, Control | Shift,
         KeyCommand{EditCommand::WordRight, true}},
        {"Ctrl+End", Key::End, Control, KeyCommand{EditCommand::DocumentEnd, false}},
        {"Shift+PageDown", Key::PageDown, Shift, KeyCommand{EditCommand::PageDown, true}},
        {"Ctrl+Backspace", Key::Backspace, Control,
         KeyCommand{EditCommand::DeleteWordBackward, false}},
        {"Shift+Delete cuts, or deletes backward", Key::Delete, Shift,
         KeyCommand{EditCommand::CutOrDeleteBackward, false}},
        {"Ctrl+Insert copies", Key::Insert, Control, KeyCommand{EditCommand::Copy, false}},
        {"Shift+Insert pastes", Key::Insert, Shift, KeyCommand{EditCommand::Paste, false}},
        {"Ctrl+Y redoes", Key::Y, Control, KeyCommand{EditCommand::Redo, false}},
        {"Ctrl+Shift+Z redoes", Key::Z, Control | Shift, KeyCommand{EditCommand::Redo, false}},
        {"Shift+Enter is a line break", Key::Return, Shift,
         KeyCommand{EditCommand::NewLine, false}},
        {"Ctrl+Enter is a line break", Key::Return, Control,
         KeyCommand{EditCommand::NewLine, false}},
        {"Ctrl+M is a line break", Key::M, Control, KeyCommand{EditCommand::NewLine, false}},
        {"Ctrl+Shift+M too", Key::M, Control | Shift, KeyCommand{EditCommand::NewLine, false}},
        {"Alt+Enter is none", Key::Return, Alt, std::nullopt},
        {"Alt+Backspace undoes", Key::Backspace, Alt, KeyCommand{EditCommand::Undo, false}},
        {"Alt+Shift+Backspace redoes", Key::Backspace, Alt | Shift,
         KeyCommand{EditCommand::Redo, false}},
        {"Ctrl+Alt+Backspace is none", Key::Backspace, Control | Alt, std::nullopt},
        {"M alone types", Key::M, NoModifier, std::nullopt},
        {"a letter alone types", Key::A, NoModifier, std::nullopt},
        {"Alt+letter is none", Key::A, Alt, std::nullopt},
        {"Alt+Left is none", Key::Left, Alt, std::nullopt},
        {"Ctrl+Alt+Z (AltGr) is none", Key::Z, Control | Alt, std::nullopt},
    };
    for (const auto& c : cases) {
        // Tags every failure below with the case's name, since one test runs all the cases.
        SCOPED_TRACE(c.name);
        const auto got = commandFor(c.key, c.modifiers);
        // ASSERT ends the whole test at the first case whose presence differs, so the dereferences
        // below run only when got and expected both hold a command.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            // Command and extend are compared one by one, so a failure shows which of the two
            // differs.
            EXPECT_EQ(got->command, c.expected->command);
            EXPECT_EQ(got->extend, c.expected->extend);
        }
    }
}

// caretMoveOf yields a CaretMove only for commands that move the caret; clipboard and delete
// commands give nullopt.
TEST(KeyMap, OnlyMovesAreCaretMoves)
{
    EXPECT_EQ(caretMoveOf(EditCommand::WordLeft), CaretMove::WordLeft);
    EXPECT_EQ(caretMoveOf(EditCommand::DocumentEnd), CaretMove::DocumentEnd);
    EXPECT_EQ(caretMoveOf(EditCommand::Paste), std::nullopt);
    EXPECT_EQ(caretMoveOf(EditCommand::DeleteWordForward), std::nullopt);
}

} // namespace
