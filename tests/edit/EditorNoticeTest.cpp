// The editor tells its observers once at the end of each command that changed something, and
// what it changed, whatever gave the command: the views and both screen readers' bridges hear
// a Find's selection as they hear a typed key.
#include "PositionPrinters.h"
#include "edit/Editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using skrivia::edit::ByteOffset;
using skrivia::edit::CaretMove;
using skrivia::edit::Editor;
using skrivia::edit::EditorChange;
using skrivia::edit::EditorObserver;
using skrivia::edit::Layout;
using skrivia::edit::LayoutMetrics;
using skrivia::edit::Selection;

namespace {

// What an observer heard: each notice, with the selection it could read then.
struct Heard {
    // Whether the notice said the text changed, whether it said the selection did, and the
    // selection the editor held when the notice came.
    bool text;
    bool selection;
    Selection then;
    bool operator==(const Heard&) const = default;
};

// Registers itself on construction and leaves on destruction, so it hears only what happens while
// it lives; each notice adds one Heard.
class Listener final : public EditorObserver {
public:
    explicit Listener(Editor& editor) : editor_(editor) { editor_.addObserver(this); }
    ~Listener() { editor_.removeObserver(this); }

    void editorChanged(const EditorChange& change) noexcept override
    {
        heard.push_back({change.text, change.selection, editor_.selection()});
    }

    std::vector<Heard> heard;

private:
    Editor& editor_;
};

std::ostream& operator<<(std::ostream& out, const Heard& h)
{
    return out << "{text " << h.text << ", selection " << h.selection << ", " << h.then.anchor
               << ".." << h.then.caret << "}";
}

TEST(EditorNotice, EachCommandIsToldOnceWithWhatItChanged)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "skrivia-editor-notice.txt";
    // A file holding the word loaded, for the load case to read.
    std::ofstream(file, std::ios::binary) << "loaded";
    const struct {
        const char* name;
        std::function<void(Editor&, Layout&)> act;
        std::vector<Heard> heard;
    } cases[] = {
        {"a typed character",
         [](Editor& e, Layout&) { e.type("x"); },
         {{true, true, {ByteOffset(4), ByteOffset(4)}}}},
        {"a caret move",
         [](Editor& e, Layout& l) { e.move(CaretMove::CharacterLeft, false, l); },
         {{false, true, {ByteOffset(2), ByteOffset(2)}}}},
        {"a move that goes nowhere",
         [](Editor& e, Layout& l) {
             // The select from 3 to 0 is the one notice; the move at 0 changes nothing and tells
             // nothing.
             e.select(ByteOffset(0), ByteOffset(0));
             e.move(CaretMove::CharacterLeft, false, l);
         },
         {{false, true, {ByteOffset(0), ByteOffset(0)}}}},
        {"a selection set by the program, as Find makes one",
         [](Editor& e, Layout&) { e.select(ByteOffset(4), ByteOffset(7)); },
         {{false, true, {ByteOffset(4), ByteOffset(7)}}}},
        {"the same selection again",
         [](Editor& e, Layout&) { e.select(ByteOffset(3), ByteOffset(3)); },
         {}},
        {"select all, which selects through select",
         [](Editor& e, Layout&) { e.selectAll(); },
         {{false, true, {ByteOffset(0), ByteOffset(7)}}}},
        {"a replacement of the selection, as SelText",
         [](Editor& e, Layout&) {
             // Two commands, two notices: the select changes only the selection, the replacement
             // both.
             e.select(ByteOffset(0), ByteOffset(3));
             e.replaceSelection("XY");
         },
         {{false, true, {ByteOffset(0), ByteOffset(3)}},
          {true, true, {ByteOffset(2), ByteOffset(2)}}}},
        {"a deleted word, which widens the selection inside the command",
         [](Editor& e, Layout&) { e.deleteWordBackward(); },
         {{true, true, {ByteOffset(0), ByteOffset(0)}}}},
        {"undo, redo",
         [](Editor& e, Layout&) {
             e.type("x");
             e.undo();
             e.redo();
         },
         {{true, true, {ByteOffset(4), ByteOffset(4)}},
          {true, true, {ByteOffset(3), ByteOffset(3)}},
          {true, true, {ByteOffset(4), ByteOffset(4)}}}},
        {"a new text, the caret already at its start",
         [](Editor& e, Layout&) {
             // The select is the first notice; setText then finds the caret already where it puts
             // it, so its notice tells only of the text.
             e.select(ByteOffset(0), ByteOffset(0));
             e.setText("new");
         },
         {{false, true, {ByteOffset(0), ByteOffset(0)}},
          {true, false, {ByteOffset(0), ByteOffset(0)}}}},
        {"a load",
         [&file](Editor& e, Layout&) { e.load(file); },
         {{true, true, {ByteOffset(0), ByteOffset(0)}}}},
        {"a refused command tells nothing",
         [](Editor& e, Layout&) {
             // The capacity equals the text's seven bytes, so typing more must throw and leave
             // nothing to tell.
             e.document().setCapacity(7);
             EXPECT_ANY_THROW(e.type("toolong"));
         },
         {}},
        {"a drag that ends where it began",
         [](Editor& e, Layout&) {
             // The caret already sits at 3, where this drag ends.
             e.dragTo({ByteOffset(3), false}, std::nullopt);
         },
         {}},
    };
    // Each case starts from a fresh editor holding abc def with the caret at 3, and the listener
    // is added only after that setup, so it hears the case alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Editor editor;
        editor.setText("abc def");
        editor.select(ByteOffset(3), ByteOffset(3));
        Layout layout(editor.document(), LayoutMetrics{});
        Listener listener(editor);
        c.act(editor, layout);
        EXPECT_EQ(listener.heard, c.heard);
    }
    std::filesystem::remove(file);
}

TEST(EditorNotice, WhereTheCaretIsDrawnIsASelectionChange)
{
    Editor editor;
    editor.setText("abcdef");
    editor.select(ByteOffset(3), ByteOffset(3));
    Listener listener(editor);
    // Only where the caret is drawn differs, and that alone is told as a change of the selection.
    editor.select(ByteOffset(3), ByteOffset(3),
                  true); // the same offset, drawn at the end of the row before
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_TRUE(listener.heard.front().selection);
}

} // namespace
