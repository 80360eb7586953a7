// In a memory group the system never refuses an allocation: past the group's limit it ends the
// program. So every large copy a command makes is weighed first against the memory available,
// here a figure the test sets, and a command over the whole text makes none.
#include "PositionPrinters.h"
#include "edit/Editor.h"

#include "PageOf.h"
#include "text/AvailableMemory.h"
#include "text/Error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

using skrivia::edit::ByteOffset;
using skrivia::edit::Editor;

namespace {

constexpr std::size_t MB = std::size_t(1) << 20;
// What a load leaves the rest of the program (text/MemoryRoom.h's loadRoom), and 8 MB beyond it.
constexpr std::size_t smallMachine = 64 * MB + 8 * MB;

struct State {
    std::string text;
    skrivia::edit::Selection selection;
    std::size_t steps = 0;
    bool canUndo = false;
    bool canRedo = false;

    friend bool operator==(const State&, const State&) = default;
};

State stateOf(const Editor& editor)
{
    return {editor.text().str(), editor.selection(), editor.history().stepCount(), editor.canUndo(),
            editor.canRedo()};
}

struct Case {
    const char* name;
    std::function<void(Editor&)> before;
    std::function<void(Editor&)> command;
};

TEST(EditorMemory, ACopyThatWouldNotFitIsRefusedAndChangesNothing)
{
    const std::string page = pageOf(32 * MB, 'a');
    const Case cases[] = {
        {"a key over all but the last byte",
         [](Editor& e) { e.select(ByteOffset(0), e.document().length() - 1); },
         [](Editor& e) { e.type("x"); }},
        {"Delete of a large selection",
         [](Editor& e) { e.select(ByteOffset(5), e.document().length()); },
         [](Editor& e) { e.deleteForward(); }},
        {"a cut of a large selection",
         [](Editor& e) { e.select(ByteOffset(1), ByteOffset(20 * MB)); },
         [](Editor& e) { e.cut(); }},
        {"a paste over a large selection",
         [](Editor& e) { e.select(ByteOffset(1), ByteOffset(20 * MB)); },
         [](Editor& e) { e.replaceSelection("new"); }},
        // A paste is given a block of its own, beyond what is free here.
        {"a paste larger than the memory free",
         [](Editor& e) { e.select(ByteOffset(100), ByteOffset(100)); },
         [](Editor& e) { e.replaceSelection(std::string(12 * MB, 'p')); }},
        {"a large text set anew", [](Editor&) {},
         [](Editor& e) { e.setText(std::string(16 * MB, 'n')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor editor;
        editor.setText(page);
        c.before(editor);
        const State was = stateOf(editor);
        const skrivia::text::MemoryFigure figure(smallMachine);
        EXPECT_THROW(c.command(editor), skrivia::text::Error);
        EXPECT_TRUE(stateOf(editor) == was);
        editor.check();
    }
}

TEST(EditorMemory, ACommandOverTheWholeTextCopiesNothingOfIt)
{
    const std::string page = pageOf(32 * MB, 'a');
    const Case cases[] = {
        {"New", [](Editor&) {}, [](Editor& e) { e.setText(""); }},
        {"a key over the whole text", [](Editor& e) { e.selectAll(); },
         [](Editor& e) { e.type("x"); }},
        {"Delete of the whole text", [](Editor& e) { e.selectAll(); },
         [](Editor& e) { e.deleteForward(); }},
        {"a cut of the whole text", [](Editor& e) { e.selectAll(); }, [](Editor& e) { e.cut(); }},
        {"a paste over the whole text", [](Editor& e) { e.selectAll(); },
         [](Editor& e) { e.replaceSelection("new"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor editor;
        editor.setText("first");
        editor.setText(page);
        c.before(editor);
        const State was = stateOf(editor);
        const skrivia::text::MemoryFigure figure(smallMachine);
        c.command(editor);
        EXPECT_LT(editor.document().length(), ByteOffset(8));
        // Undo and redo trade the two texts: no copy either way.
        ASSERT_TRUE(editor.undo());
        EXPECT_TRUE(stateOf(editor).text == was.text);
        EXPECT_EQ(editor.selection(), was.selection);
        ASSERT_TRUE(editor.redo());
        EXPECT_LT(editor.document().length(), ByteOffset(8));
        ASSERT_TRUE(editor.undo());
        ASSERT_TRUE(editor.undo());
        EXPECT_EQ(editor.text().str(), "first");
        editor.check();
    }
}

// An open moves the old text into its undo step: what the load must find room for is the new
// text alone, not a copy of the old beside it.
TEST(EditorMemory, AnOpenOverALargeTextWeighsTheNewTextAlone)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("skrivia-open-" + std::to_string(std::random_device{}()));
    std::ofstream(file, std::ios::binary) << pageOf(16 * MB, 'o');
    Editor editor;
    editor.setText(pageOf(32 * MB, 'a'));
    {
        const skrivia::text::MemoryFigure figure(64 * MB + 40 * MB);
        EXPECT_TRUE(editor.load(file));
    }
    std::filesystem::remove(file);
    EXPECT_EQ(editor.document().length(), ByteOffset(pageOf(16 * MB, 'o').size()));
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(editor.text().str(), pageOf(32 * MB, 'a'));
}

// Typing goes on after a key over the whole text as one run, and the step keeps only the old
// text: what was typed is the document's own.
TEST(EditorMemory, TypingAfterAKeyOverTheWholeTextIsOneStep)
{
    Editor editor;
    editor.setText("old text");
    editor.selectAll();
    for (const char* typed : {"n", "e", "w"})
        editor.type(typed);
    EXPECT_EQ(editor.text().str(), "new");
    EXPECT_EQ(editor.history().stepCount(), 2u);
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(editor.text().str(), "old text");
    EXPECT_EQ(editor.selection().length(), 8u);
    ASSERT_TRUE(editor.redo());
    EXPECT_EQ(editor.text().str(), "new");
    EXPECT_EQ(editor.selection().caret, ByteOffset(3));
    // A caret moved ends the run: the next key is a step of its own.
    editor.select(ByteOffset(1), ByteOffset(1));
    editor.type("x");
    EXPECT_EQ(editor.history().stepCount(), 3u);
    editor.check();
}

} // namespace
