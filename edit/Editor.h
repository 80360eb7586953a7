#pragma once
// The edit control without a screen: a document, its undo history, and the selection, with
// the commands of a text box. Every change goes through here, so that each is undoable as one
// step: a run of typing (or of Backspace, or of Delete) is one step; each paste, cut, delete of
// a selection and replacement of the whole text is one. Undo and redo put the selection back as
// it was before and after the step.
//
// Every command happens whole or not at all: what can fail (the copies its undo step keeps, the
// room in the document and in the history) is done first, and the change after it raises
// nothing. A refused command raises "Text exceeds memo capacity" and leaves the text, the
// selection and the history as they were. A large copy is weighed against the memory
// available before it is made (text/MemoryRoom.h); one of the whole text is never made: a
// command over all of it moves the old text into its step as it lies.
#include "CaretMove.h"
#include "Document.h"
#include "EditorObserver.h"
#include "Layout.h"
#include "Positions.h"
#include "UndoHistory.h"
#include "text/Progress.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skrivia::edit {

class Editor final : private EditObserver {
public:
    // blocks: the sizes of the document's blocks, tiny in tests.
    explicit Editor(std::size_t undoBudgetFloor = UndoHistory::defaultBudgetFloor,
                    BlockSizes blocks = {});
    ~Editor();
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // Told at the end of every command that changed the text or the selection; an observer
    // stays until it leaves, and never outlives the editor while it is added.
    void addObserver(EditorObserver* observer);
    void removeObserver(EditorObserver* observer);

    Document& document() { return document_; }
    const Document& document() const { return document_; }
    const UndoHistory& history() const { return history_; }
    const Selection& selection() const { return selection_; }
    TextView text() const { return document_.text(); }
    std::string selectedBytes() const;
    TextView selectedText() const; // the same where the bytes lie, valid until the next change

    // The whole text anew (New, Open, a skeleton): one step, the caret at 0. Nothing happens
    // when the text is the same (false). The bytes are copied once, into the document; the old
    // text moves into the step as it lies, without a copy.
    bool setText(std::string_view bytes);
    // The same with a loaded file's bytes, which become the document's buffer where they lie;
    // lines are their scanLineStarts().
    bool setText(text::LoadedBytes loaded, LineStarts lines);
    // The same with the file's text (loadText), its breaks made CR LF. Raises
    // skrivia::text::Error: "Cannot open file %s", "Text exceeds memo capacity"; a failed load
    // leaves the text as it was, as does one that progress stops (see text/Progress.h).
    bool load(const std::filesystem::path& path, text::Progress* progress = nullptr);
    // Paste, and the memo's SelText: the selection's bytes replaced, the caret after the new.
    void replaceSelection(std::string_view bytes);
    // Typed characters, Enter as CR LF: they replace the selection, and a run is one step.
    void type(std::string_view bytes);
    void deleteBackward(); // Backspace: the selection, or the character before the caret
    void deleteForward();  // Delete: the selection, or the character after the caret
    // Ctrl+Backspace and Ctrl+Delete: the selection, or from the caret to the word start that
    // Ctrl+Left or Ctrl+Right would reach, as one step.
    void deleteWordBackward();
    void deleteWordForward();
    void cut(); // the selection removed, as one step; the clipboard took it first
    // What erasing the selection copies into its undo record: nothing when it is the whole
    // text, which moves there as it lies, as it does for typing, a paste or a delete over it.
    std::size_t undoCopyOfSelection() const;

    // Tolerant: offsets are clamped to the text and out of any CR LF. caretEndsRow puts a
    // caret at a wrap point at the end of the row it ends, as End and a click past a row's end
    // do for a row that wraps inside a word.
    void select(ByteOffset anchor, ByteOffset caret, bool caretEndsRow = false);
    // The caret lies at a wrap point and is drawn at the end of the row before it: the last
    // caret move or click said so, and nothing has moved it since.
    bool caretEndsRow() const { return caretEndsRow_; }
    // The row the caret is on, as it is drawn.
    DisplayRow caretRow(Layout& layout) const;
    void selectAll();
    // A mouse drag to place: the selection grows from its anchor, or, for a drag that began
    // with a double-click on firstWord, by whole words.
    void dragTo(Layout::CaretPlace place, const std::optional<Selection>& firstWord);

    // A caret move; with extend (Shift held) the anchor stays and the selection grows. The row
    // moves keep the subpixel column the caret had when the first of them began; pageRows is how
    // many rows a page moves.
    void move(CaretMove how, bool extend, Layout& layout, std::size_t pageRows = 1);

    // The work done while the user pauses, a slice at a time: the rows a jump may need
    // (Layout::layOutAhead). A slice lays out about bytes; workAhead says whether more remains.
    // The document needs none: an edit anywhere costs what it costs near the last one.
    bool hasWorkAhead(Layout& layout) const;
    bool workAhead(Layout& layout, std::size_t bytes) noexcept;

    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    bool undo();
    bool redo();

    // Raises std::logic_error when the document, the history or the selection is out of order.
    void check() const;

private:
    enum class Direction : bool { Backward, Forward };
    class Notice;

    void textChanged(const EditEvent& event) noexcept override;
    void tellObservers() noexcept;

    template <typename Assign> void replaceWholeText(Assign assign, ByteOffset caretAfter, RunKind run);
    bool selectsWholeText() const;
    std::string copyForUndo(ByteOffset from, ByteOffset to) const;
    UndoStep replacingSelection(std::string_view bytes, ByteOffset& caretAfter) const;
    UndoStep erasing(ByteOffset from, ByteOffset to) const;
    void perform(UndoStep step, RunKind run, ByteOffset caretAfter);
    void reserveReplay(const UndoStep& step, Direction direction);
    void replay(const UndoStep& step, Direction direction);
    void deleteCharacter(RunKind run, bool backward);
    Layout::CaretPlace target(CaretMove how, Layout& layout, std::size_t pageRows);
    Layout::CaretPlace verticalTarget(Layout& layout, long rows);
    void collapseTo(ByteOffset caret);

    Document document_;
    UndoHistory history_;
    Selection selection_;
    std::optional<Subpixels> column_; // the column that row moves keep, while they last
    bool caretEndsRow_ = false;

    // What the observers last heard, kept from the start of the outermost command running.
    std::vector<EditorObserver*> observers_;
    int commandDepth_ = 0;
    Selection selectionBefore_;
    bool caretEndsRowBefore_ = false;
    bool textChanged_ = false;
};

} // namespace skrivia::edit
