#include "PositionPrinters.h"
#include "edit/Editor.h"

#include "text/Error.h"

#include <gtest/gtest.h>

#include <string>

using skrivia::edit::ByteOffset;
using skrivia::edit::Editor;
using skrivia::edit::Selection;

namespace {

struct CaretIn {
    std::size_t caret;
    std::string text;
};

std::string textOf(const Editor& editor)
{
    return editor.text().copy(ByteOffset(0), editor.text().end());
}

// Undoes everything, counting the steps.
int undoAll(Editor& editor)
{
    int steps = 0;
    while (editor.undo())
        ++steps;
    return steps;
}

TEST(EditorUndo, ARunOfTypingIsOneStep)
{
    Editor editor;
    editor.setText("ab");
    editor.select(ByteOffset(1), ByteOffset(1));
    for (const char* typed : {"x", "y", "\r\n", "z"})
        editor.type(typed);
    EXPECT_EQ(textOf(editor), "axy\r\nzb");
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(textOf(editor), "ab");
    EXPECT_EQ(editor.selection(), (Selection{ByteOffset(1), ByteOffset(1)}));
    ASSERT_TRUE(editor.redo());
    EXPECT_EQ(textOf(editor), "axy\r\nzb");
    EXPECT_EQ(editor.selection(), (Selection{ByteOffset(6), ByteOffset(6)}));
}

TEST(EditorUndo, AMoveEndsTheRun)
{
    Editor editor;
    editor.type("ab");
    editor.select(ByteOffset(1), ByteOffset(1));
    editor.type("c");
    EXPECT_EQ(textOf(editor), "acb");
    EXPECT_EQ(undoAll(editor), 2);
    EXPECT_EQ(textOf(editor), "");
}

TEST(EditorUndo, RunsOfBackspaceAndOfDeleteAreOneStepEach)
{
    Editor editor;
    editor.setText("one\r\ntwo");
    editor.select(ByteOffset(5), ByteOffset(5));
    editor.deleteBackward(); // the CR LF as one character
    editor.deleteBackward();
    EXPECT_EQ(textOf(editor), "ontwo");
    editor.deleteForward();
    editor.deleteForward();
    EXPECT_EQ(textOf(editor), "ono");
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(textOf(editor), "ontwo");
    EXPECT_EQ(editor.selection(), (Selection{ByteOffset(2), ByteOffset(2)}));
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(textOf(editor), "one\r\ntwo");
    EXPECT_EQ(editor.selection(), (Selection{ByteOffset(5), ByteOffset(5)}));
}

TEST(EditorUndo, EachPasteCutAndSelectionDeleteIsAStepThatRestoresTheSelection)
{
    Editor editor;
    editor.setText("hello world");
    editor.type("x"); // typing, then a paste: the paste is a step of its own
    editor.replaceSelection("PASTE");
    editor.select(ByteOffset(11), ByteOffset(6));
    EXPECT_EQ(editor.selectedText(), "hello");
    editor.cut();
    editor.select(ByteOffset(0), ByteOffset(3));
    editor.deleteBackward();
    EXPECT_EQ(textOf(editor), "STE world");

    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(textOf(editor), "xPASTE world");
    EXPECT_EQ(editor.selection(), (Selection{ByteOffset(0), ByteOffset(3)}));
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(textOf(editor), "xPASTEhello world");
    EXPECT_EQ(editor.selection(),
              (Selection{ByteOffset(11), ByteOffset(6)})); // the caret where it was, at the start
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(textOf(editor), "xhello world");
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(textOf(editor), "hello world");
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(textOf(editor), "");
    EXPECT_FALSE(editor.undo());
}

TEST(EditorUndo, TypingOverASelectionIsUndoneWithIt)
{
    Editor editor;
    editor.setText("abcdef");
    editor.select(ByteOffset(4), ByteOffset(1));
    editor.type("X");
    editor.type("Y");
    EXPECT_EQ(textOf(editor), "aXYef");
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(textOf(editor), "abcdef");
    EXPECT_EQ(editor.selection(), (Selection{ByteOffset(4), ByteOffset(1)}));
}

TEST(EditorUndo, ANewStepAfterUndoDropsTheRedo)
{
    Editor editor;
    editor.type("a");
    editor.replaceSelection("b");
    ASSERT_TRUE(editor.undo());
    editor.replaceSelection("c");
    EXPECT_FALSE(editor.canRedo());
    EXPECT_EQ(textOf(editor), "ac");
}

TEST(EditorUndo, SettingTheSameTextChangesNothing)
{
    Editor editor;
    editor.setText("same");
    editor.select(ByteOffset(2), ByteOffset(4));
    editor.setText("same");
    EXPECT_EQ(editor.selection(), (Selection{ByteOffset(2), ByteOffset(4)}));
    EXPECT_EQ(undoAll(editor), 1);
}

TEST(EditorUndo, ATextBeyondTheCapacityChangesNothing)
{
    Editor editor;
    editor.setText("abc");
    editor.document().setCapacity(4);
    EXPECT_THROW(editor.setText("abcde"), skrivia::text::Error);
    EXPECT_THROW(editor.replaceSelection("xy"), skrivia::text::Error);
    EXPECT_EQ(textOf(editor), "abc");

    // Over a selection: the selected bytes must not be lost when the new ones do not fit.
    editor.select(ByteOffset(1), ByteOffset(2));
    EXPECT_THROW(editor.replaceSelection("xyz"), skrivia::text::Error);
    EXPECT_THROW(editor.type("xyz"), skrivia::text::Error);
    EXPECT_EQ(textOf(editor), "abc");
    EXPECT_EQ(editor.selection(), (Selection{ByteOffset(1), ByteOffset(2)}));
    editor.check();
    EXPECT_EQ(undoAll(editor), 1);
}

// Ctrl+Backspace and Ctrl+Delete take what Ctrl+Left and Ctrl+Right pass over, as one step;
// before an indented line's first word they take the indent, not the line break before it.
TEST(EditorUndo, AWordDeletionIsOneStepAndStopsAtALineStart)
{
    const struct {
        const char* name;
        CaretIn start;
        bool backward;
        const char* after;
    } cases[] = {
        {"the word before", {7, "ett tv\xE5 tre"}, true, "ett  tre"},
        {"the word after", {4, "ett tv\xE5 tre"}, false, "ett tre"},
        {"an indent", {10, "<ul>\r\n    <li>ett</li>"}, true, "<ul>\r\n<li>ett</li>"},
        {"from a line's start, its break", {6, "<ul>\r\n<li>"}, true, "<ul><li>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Editor editor;
        editor.setText(c.start.text);
        editor.select(ByteOffset(c.start.caret), ByteOffset(c.start.caret));
        if (c.backward)
            editor.deleteWordBackward();
        else
            editor.deleteWordForward();
        EXPECT_EQ(textOf(editor), c.after);
        ASSERT_TRUE(editor.undo());
        EXPECT_EQ(textOf(editor), c.start.text);
        editor.check();
    }
}

// Undo and redo that the text cannot take, because the capacity was lowered since: the step
// stays where it was in the history, and the text and the selection stay as they are.
TEST(EditorUndo, AnUndoOrRedoBeyondTheCapacityChangesNothing)
{
    const struct {
        const char* name;
        void (*make)(Editor&); // the steps; the capacity then falls to the text's size
        bool redo;
    } cases[] = {
        {"undo of a deletion",
         [](Editor& e) {
             e.select(ByteOffset(2), ByteOffset(4));
             e.deleteForward();
         },
         false},
        {"undo of a cut line break",
         [](Editor& e) {
             e.select(ByteOffset(2), ByteOffset(6));
             e.cut();
         },
         false},
        {"redo of a paste",
         [](Editor& e) {
             e.select(ByteOffset(1), ByteOffset(1));
             e.replaceSelection("xyz");
             (void)e.undo();
         },
         true},
        {"redo of typing",
         [](Editor& e) {
             e.select(ByteOffset(0), ByteOffset(0));
             e.type("q");
             e.type("r");
             (void)e.undo();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Editor editor;
        editor.setText("ab\r\ncdef");
        c.make(editor);
        const std::string before = textOf(editor);
        const Selection selection = editor.selection();
        editor.document().setCapacity(editor.document().size());

        EXPECT_THROW(c.redo ? editor.redo() : editor.undo(), skrivia::text::Error);
        EXPECT_EQ(textOf(editor), before);
        EXPECT_EQ(editor.selection(), selection);
        EXPECT_EQ(c.redo ? editor.canRedo() : editor.canUndo(), true);
        editor.check();

        // With room again, the same step goes through, and back.
        editor.document().setCapacity(1000);
        EXPECT_TRUE(c.redo ? editor.redo() : editor.undo());
        EXPECT_TRUE(c.redo ? editor.undo() : editor.redo());
        EXPECT_EQ(textOf(editor), before);
        editor.check();
    }
}

// The history keeps its bytes within the larger of its floor and the document's size; the
// oldest steps go first, and the newest stays even when it alone is larger.
// A whole new text (a load) is held once, by the document: the history keeps only the text it
// replaced, and the new one only while the step is undone.
TEST(EditorUndo, AWholeTextStepHoldsOnlyTheTextTheDocumentDoesNot)
{
    Editor editor;
    editor.setText("gammal");
    const std::string loaded(1 << 20, 'x');
    editor.setText(loaded);
    EXPECT_LT(editor.history().bytesHeld(), std::size_t(4096));

    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(textOf(editor), "gammal");
    EXPECT_GE(editor.history().bytesHeld(), loaded.size());
    ASSERT_TRUE(editor.redo());
    EXPECT_EQ(textOf(editor), loaded);
    EXPECT_LT(editor.history().bytesHeld(), std::size_t(4096));
    editor.check();
}

// A file's bytes taken where they were read are a whole-text step like any other.
TEST(EditorUndo, ALoadedBlockIsOneStepLikeAnyWholeText)
{
    const auto loaded = [](const std::string& text) {
        skrivia::text::LoadedBytes bytes{skrivia::text::MemoryBlock(8 + text.size()), 8,
                                         text.size()};
        text.copy(bytes.block.data() + 8, text.size());
        return bytes;
    };
    Editor editor;
    editor.setText("gammal");
    editor.select(ByteOffset(2), ByteOffset(4));
    EXPECT_TRUE(editor.setText(loaded("ny\r\ntext"), skrivia::edit::scanLineStarts("ny\r\ntext")));
    EXPECT_EQ(textOf(editor), "ny\r\ntext");
    EXPECT_EQ(editor.selection().caret, ByteOffset(0));
    EXPECT_FALSE(editor.setText(loaded("ny\r\ntext"), skrivia::edit::scanLineStarts("ny\r\ntext")));
    editor.type("x");

    EXPECT_EQ(undoAll(editor), 3);
    EXPECT_EQ(textOf(editor), "");
    ASSERT_TRUE(editor.redo());
    ASSERT_TRUE(editor.redo());
    EXPECT_EQ(textOf(editor), "ny\r\ntext");
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(textOf(editor), "gammal");
    EXPECT_EQ(editor.selection().start(), ByteOffset(2));
    EXPECT_EQ(editor.selection().length(), 2u);
    editor.check();
}

TEST(EditorUndo, TheHistoryDropsItsOldestStepsBeyondItsBudget)
{
    // Each paste replaces the whole text, so the document stays small and the floor rules.
    Editor editor(4000);
    for (int paste = 0; paste < 10; ++paste) {
        editor.selectAll();
        editor.replaceSelection(std::string(300, char('a' + paste)));
    }
    EXPECT_LE(editor.history().bytesHeld(), 4000u);
    const int kept = undoAll(editor);
    EXPECT_GE(kept, 1);
    EXPECT_LT(kept, 10);
    // What is left is the text before the oldest kept step: the oldest were dropped.
    EXPECT_EQ(textOf(editor), std::string(300, char('a' + 9 - kept)));

    Editor small(100);
    small.replaceSelection(std::string(300, 'x'));
    EXPECT_TRUE(small.undo());
    EXPECT_EQ(textOf(small), "");
}

TEST(EditorUndo, ALargeDocumentRaisesTheBudgetToItsSize)
{
    const std::string large(20000, 'a');
    Editor editor(100);
    editor.setText(large);
    editor.select(ByteOffset(0), ByteOffset(0));
    for (int paste = 0; paste < 20; ++paste)
        editor.replaceSelection("0123456789");
    int kept = 0;
    while (kept < 20 && editor.undo())
        ++kept;
    EXPECT_EQ(kept, 20);
    EXPECT_EQ(textOf(editor), large);
    editor.check();
}

} // namespace
