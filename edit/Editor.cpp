/*
 * Carries out the editor's commands over one document and its undo history. Each command that may
 * change the text or the selection opens a Notice. It does what can fail first, inside
 * beforeTheChange: the copies for its undo record and the room in the document and in the history.
 * Only then does it change anything. Small edits are UndoSteps of Erase and Insert actions that
 * replay forward for the edit and for redo, and backward for undo. Commands over the whole text
 * move the old text into their step, and undo and redo trade it back through tradeHeld. The
 * document reports each edit to textChanged, and the outermost Notice then tells the observers
 * once.
 */
#include "Editor.h"

#include "CaretMoves.h"
#include "TextLoad.h"
#include "text/Error.h"
#include "text/MemoryRoom.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

namespace skrivia::edit {

namespace {

using text::exceedsCapacity;

// What a command does before it changes anything: memory that cannot be had there means the
// text cannot grow, and nothing has changed yet.
template <typename Prepare> auto beforeTheChange(Prepare prepare) -> decltype(prepare())
{
    // A bad_alloc from prepare becomes the refusal that exceedsCapacity raises; nothing has
    // changed yet, so the text, the selection and the history stay as they were. Any other
    // exception passes through as it is.
    try {
        return prepare();
    } catch (const std::bad_alloc&) {
        exceedsCapacity();
    }
}

// Whether the action puts bytes into the text when replayed in this direction: an Insert does
// going forward, and an Erase does going backward, where undo puts its bytes back.
bool addsBytes(const EditAction& action, bool forward)
{
    return (action.kind == EditAction::Kind::Insert) == forward;
}

} // namespace

// Around each command: the outermost one tells the observers, once, what it changed.
class Editor::Notice {
public:
    explicit Notice(Editor& editor) : editor_(editor)
    {
        // commandDepth_ counts the Notices alive, and only the outermost takes the snapshot. So a
        // command that calls another, as load calls setText and selectAll calls select, still
        // makes one notice.
        if (editor_.commandDepth_++ > 0)
            return;
        editor_.selectionBefore_ = editor_.selection_;
        editor_.caretEndsRowBefore_ = editor_.caretEndsRow_;
        editor_.textChanged_ = false;
    }
    ~Notice()
    {
        // Runs while unwinding too, so a refused command still closes its Notice; having changed
        // nothing, it tells no one.
        if (--editor_.commandDepth_ == 0)
            editor_.tellObservers();
    }
    Notice(const Notice&) = delete;
    Notice& operator=(const Notice&) = delete;

private:
    Editor& editor_;
};

Editor::Editor(std::size_t undoBudgetFloor, BlockSizes blocks)
    : document_(blocks), history_(undoBudgetFloor)
{
    // From here on each insert and erase the document makes reaches textChanged; the destructor
    // takes the editor off again.
    document_.addObserver(this);
}

Editor::~Editor()
{
    document_.removeObserver(this);
}

void Editor::addObserver(EditorObserver* observer)
{
    observers_.push_back(observer);
}

void Editor::removeObserver(EditorObserver* observer)
{
    // Removes every entry equal to observer, so one that was added twice leaves at once.
    std::erase(observers_, observer);
}

void Editor::textChanged(const EditEvent&) noexcept
{
    // Only marked here: the observers hear of it when the outermost command ends, once the
    // selection agrees with the text again.
    textChanged_ = true;
}

void Editor::tellObservers() noexcept
{
    // Reads the flag and clears it in one step. The selection counts as changed when either end
    // moved or when the row its caret is drawn on did.
    const EditorChange change{std::exchange(textChanged_, false),
                              selection_ != selectionBefore_ || caretEndsRow_ != caretEndsRowBefore_};
    if (!change.text && !change.selection)
        return;
    for (EditorObserver* observer : observers_) // none leaves while it is told
        observer->editorChanged(change);
}

std::string Editor::selectedBytes() const
{
    // From the lower end to the higher, whichever way the anchor and the caret lie.
    return text().copy(selection_.start(), selection_.end());
}

TextView Editor::selectedText() const
{
    return text().slice(selection_.start(), selection_.end());
}

// The bytes an erase removes, for its undo record: a copy, weighed first.
std::string Editor::copyForUndo(ByteOffset from, ByteOffset to) const
{
    // Weighs the range against the memory available, so a refusal comes before any byte is copied.
    text::checkRoomFor(to - from);
    return text().copy(from, to);
}

UndoStep Editor::erasing(ByteOffset from, ByteOffset to) const
{
    // step.after is left for perform to fill once the erase has moved the caret.
    UndoStep step;
    step.before = selection_;
    step.actions.push_back({EditAction::Kind::Erase, from, copyForUndo(from, to)});
    return step;
}

// The selection's bytes erased and the new ones inserted where the erase leaves the caret:
// before a CR LF that the bytes either side of the erased ones form, not inside it.
UndoStep Editor::replacingSelection(std::string_view bytes, ByteOffset& caretAfter) const
{
    const ByteOffset start = selection_.start();
    const ByteOffset end = selection_.end();
    UndoStep step;
    step.before = selection_;
    // At most an erase and an insert.
    step.actions.reserve(2);
    if (end > start)
        step.actions.push_back({EditAction::Kind::Erase, start, copyForUndo(start, end)});
    // Example: in a\rX\nb with X selected (2 to 3), erasing X would join the CR at 1 and the LF at
    // 3, so at becomes 1. Typing Y there gives aY\r\nb with the caret at 2. With no bytes to
    // insert, the caret still goes to 1, before the CR.
    const bool formsBreak = end > start && start > ByteOffset() && end < document_.length() &&
                            document_.byteAt(start - 1) == '\r' && document_.byteAt(end) == '\n';
    const ByteOffset at = formsBreak ? start - 1 : start;
    if (!bytes.empty())
        step.actions.push_back({EditAction::Kind::Insert, at, std::string(bytes)});
    caretAfter = at + bytes.size();
    return step;
}

// The room that replaying the step takes: the bytes it adds, the line starts they and its
// erases (which may join a CR LF) can add, and the longest the text gets on the way.
void Editor::reserveReplay(const UndoStep& step, Direction direction)
{
    const bool forward = direction == Direction::Forward;
    // length follows the text through the actions in the order they will run, so peak is its
    // greatest size on the way.
    std::size_t length = document_.size();
    std::size_t peak = length;
    std::size_t bytes = 0;
    std::size_t lineStarts = 0;
    const auto account = [&](const EditAction& action) {
        if (addsBytes(action, forward)) {
            length += action.bytes.size();
            peak = std::max(peak, length);
            bytes += action.bytes.size();
            lineStarts += Document::lineStartsAddedBy(action.bytes);
        } else {
            length -= action.bytes.size();
            // An erase adds no bytes but is counted as one line start.
            ++lineStarts;
        }
    };
    // Example: erasing 3 bytes and then inserting 5 into a 10-byte text goes 10, 7, 12. That gives
    // peak 12, bytes 5, one line start for the erase plus those the 5 bytes bring, and room for 2
    // actions.
    if (forward)
        std::for_each(step.actions.begin(), step.actions.end(), account);
    else
        std::for_each(step.actions.rbegin(), step.actions.rend(), account);
    // All four figures are reserved at once, so the replay that follows needs no more room.
    document_.reserve(peak, bytes, lineStarts, step.actions.size());
}

// Once reserveReplay has made the room, this raises nothing.
void Editor::replay(const UndoStep& step, Direction direction)
{
    const bool forward = direction == Direction::Forward;
    // Backward runs the actions last first and turns each around. Undoing an erase-then-insert
    // therefore first takes the inserted bytes out, then puts the erased ones back, each at the
    // offset it had when it ran.
    const auto apply = [&](const EditAction& action) {
        if (addsBytes(action, forward))
            document_.insert(action.at, action.bytes);
        else
            document_.erase(action.at, action.at + action.bytes.size());
    };
    if (forward)
        std::for_each(step.actions.begin(), step.actions.end(), apply);
    else
        std::for_each(step.actions.rbegin(), step.actions.rend(), apply);
}

// A new step done: the room for its edits and for its record first, then the edits, then the
// record, or its join to the open run of its kind.
void Editor::perform(UndoStep step, RunKind run, ByteOffset caretAfter)
{
    // Both reservations sit inside beforeTheChange, so a refusal comes before the document is
    // touched.
    beforeTheChange([&] {
        reserveReplay(step, Direction::Forward);
        history_.reserveFor(run, step);
    });
    replay(step, Direction::Forward);
    collapseTo(caretAfter);
    step.after = selection_;
    // A step of one action may join the open run of its kind, as a typed character does after the
    // one before it. When extendRun takes it, no new step is recorded.
    if (step.actions.size() == 1 &&
        history_.extendRun(run, std::move(step.actions.front()), step.after, document_.size()))
        return;
    step.run = run;
    history_.record(std::move(step), document_.size());
}

void Editor::collapseTo(ByteOffset caret)
{
    // clamp keeps the caret within the text and out of a CR LF pair.
    caret = document_.clamp(caret);
    selection_ = {caret, caret};
    caretEndsRow_ = false;
}

// A caret that ends a row is on it only while that row still ends there: a new wrap width may
// have moved the row's end.
DisplayRow Editor::caretRow(Layout& layout) const
{
    const ByteOffset caret = selection_.caret;
    // Example: a row that wraps inside a word ends at 20, and the next row starts there. A caret
    // at 20 that ends its row is drawn on the row holding 19 while that row still ends at 20;
    // otherwise it is on rowOf(20).
    if (caretEndsRow_ && caret > ByteOffset()) {
        const DisplayRow before = layout.rowOf(caret - 1);
        if (layout.span(before).end == caret)
            return before;
    }
    return layout.rowOf(caret);
}

bool Editor::setText(std::string_view bytes)
{
    const Notice notice(*this);
    // A new text ends any open run and the kept column, even when it turns out equal and nothing
    // else happens.
    history_.closeRun();
    column_.reset();
    // Equal bytes make no step and leave the selection as it is, so the Notice finds nothing to
    // tell.
    if (text().equals(bytes))
        return false;
    replaceWholeText([&] { return document_.assign(bytes); }, ByteOffset(), RunKind::None);
    return true;
}

bool Editor::setText(text::LoadedBytes loaded, LineStarts lines)
{
    const Notice notice(*this);
    history_.closeRun();
    column_.reset();
    if (text().equals(loaded.text()))
        return false;
    replaceWholeText([&] { return document_.adopt(std::move(loaded), std::move(lines)); },
                     ByteOffset(), RunKind::None);
    return true;
}

bool Editor::load(const std::filesystem::path& path, text::Progress* progress)
{
    // The Notice here makes the load and the setText it calls one command for the observers.
    const Notice notice(*this);
    // The old text moves into the undo step as it lies: the load holds nothing beside it.
    LoadedText loaded = loadText(path, document_.capacity(), progress);
    // loadText runs before anything changes, so one that raises leaves the text and the history as
    // they were.
    return setText(std::move(loaded.bytes), std::move(loaded.lines));
}

bool Editor::selectsWholeText() const
{
    // An empty selection never counts as the whole text, not even in an empty document, so that
    // case takes the ordinary path.
    return selection_.start() == ByteOffset() && selection_.end() == document_.length() &&
           !selection_.empty();
}

std::size_t Editor::undoCopyOfSelection() const
{
    // Example: in a 10-byte text with 2 to 7 selected, the erase copies 5 bytes; with 0 to 10
    // selected, it copies 0.
    return selectsWholeText() ? 0 : selection_.length();
}

// The old text goes into the step as it lies, a move, not a copy: the step keeps it, and the
// new text is the document's own.
template <typename Assign> void Editor::replaceWholeText(Assign assign, ByteOffset caretAfter, RunKind run)
{
    UndoStep step;
    // The step holds no actions: replacesAll tells undo and redo to trade its held text for the
    // document's.
    step.before = selection_;
    step.replacesAll = true;
    // Only the history needs room made ahead.
    beforeTheChange([&] { history_.reserveFor(run, step); });
    step.held = assign(); // whole or not at all
    collapseTo(caretAfter);
    step.after = selection_;
    step.run = run;
    // Recorded through record, never offered to extendRun.
    history_.record(std::move(step), document_.size());
}

void Editor::replaceSelection(std::string_view bytes)
{
    const Notice notice(*this);
    history_.closeRun();
    column_.reset();
    // All of the text selected: it moves into the step without a copy, and the caret goes after
    // the new bytes.
    if (selectsWholeText())
        return replaceWholeText([&] { return document_.assign(bytes); }, ByteOffset(bytes.size()),
                                RunKind::None);
    ByteOffset caret;
    UndoStep step = beforeTheChange([&] { return replacingSelection(bytes, caret); });
    // An empty selection replaced by nothing gives a step with no actions, so nothing is done or
    // recorded.
    if (!step.actions.empty())
        perform(std::move(step), RunKind::None, caret);
}

void Editor::type(std::string_view bytes)
{
    const Notice notice(*this);
    // Empty input leaves even the open run and the kept column alone.
    if (bytes.empty())
        return;
    column_.reset();
    // With no selection, an open Typing run stays open, so keystrokes in a row undo as one; typing
    // over a selection begins a new step.
    if (selection_.empty())
        history_.closeRunUnless(RunKind::Typing);
    else
        history_.closeRun();
    if (selectsWholeText())
        return replaceWholeText([&] { return document_.assign(bytes); }, ByteOffset(bytes.size()),
                                RunKind::Typing);
    ByteOffset caret;
    UndoStep step = beforeTheChange([&] { return replacingSelection(bytes, caret); });
    // bytes is not empty here, so the step always holds an insert.
    perform(std::move(step), RunKind::Typing, caret);
}

void Editor::deleteCharacter(RunKind run, bool backward)
{
    column_.reset();
    // All of the text selected: the document becomes empty and the old text moves into the step.
    if (selectsWholeText()) {
        history_.closeRun();
        return replaceWholeText([&] { return document_.assign({}); }, ByteOffset(), RunKind::None);
    }
    // Any other selection is erased as a step of its own, whatever run was asked for, and the
    // caret goes to its start.
    if (!selection_.empty()) {
        history_.closeRun();
        const ByteOffset from = selection_.start();
        const ByteOffset to = selection_.end();
        perform(beforeTheChange([&] { return erasing(from, to); }), RunKind::None, from);
        return;
    }
    // Only here may the run stay open, so Backspaces in a row, or Deletes in a row, undo as one.
    history_.closeRunUnless(run);
    const ByteOffset caret = selection_.caret;
    const ByteOffset from = backward ? previousCharacter(document_, caret) : caret;
    const ByteOffset to = backward ? caret : nextCharacter(document_, caret);
    // When the two ends meet there is no character on that side to erase, and nothing is done.
    if (from == to)
        return;
    perform(beforeTheChange([&] { return erasing(from, to); }), run, from);
}

void Editor::deleteBackward()
{
    const Notice notice(*this);
    deleteCharacter(RunKind::Backspace, true);
}

void Editor::deleteForward()
{
    const Notice notice(*this);
    deleteCharacter(RunKind::Delete, false);
}

void Editor::deleteWordBackward()
{
    const Notice notice(*this);
    // Moving the anchor turns the empty selection into the span up to the word start.
    // deleteCharacter then erases that span as a selection, one step. When the word start is the
    // caret itself, the selection stays empty and a single character goes in the Backspace run.
    if (selection_.empty())
        selection_.anchor = previousWordStart(document_, selection_.caret);
    deleteCharacter(RunKind::Backspace, true);
}

void Editor::deleteWordForward()
{
    const Notice notice(*this);
    if (selection_.empty())
        selection_.anchor = nextWordStart(document_, selection_.caret);
    deleteCharacter(RunKind::Delete, false);
}

void Editor::cut()
{
    const Notice notice(*this);
    // Nothing selected: the run and the column end, and nothing else changes.
    if (selection_.empty()) {
        history_.closeRun();
        column_.reset();
        return;
    }
    // With a selection, the run passed here is never used: it goes as a whole-text step or as a
    // selection erase.
    deleteCharacter(RunKind::None, false);
}

void Editor::select(ByteOffset anchor, ByteOffset caret, bool caretEndsRow)
{
    const Notice notice(*this);
    history_.closeRun();
    column_.reset();
    // Each end is clamped on its own, so the two may end up equal.
    selection_ = {document_.clamp(anchor), document_.clamp(caret)};
    // caretEndsRow holds only while clamping left the caret where it was asked to be.
    caretEndsRow_ = caretEndsRow && selection_.caret == caret;
}

void Editor::dragTo(Layout::CaretPlace place, const std::optional<Selection>& firstWord)
{
    const Notice notice(*this);
    if (!firstWord) {
        // A plain drag keeps the anchor and takes endsRow from the place.
        select(selection_.anchor, place.offset, place.endsRow);
        return;
    }
    // A word drag; its ends are never drawn at a row's end.
    const Selection words = wordDragTo(document_, *firstWord, place.offset);
    select(words.anchor, words.caret);
}

void Editor::selectAll()
{
    const Notice notice(*this);
    select(ByteOffset(), document_.length());
}

void Editor::move(CaretMove how, bool extend, Layout& layout, std::size_t pageRows)
{
    const Notice notice(*this);
    history_.closeRun();
    // Only the row and page moves keep column_, so a run of Up and Down keeps its x across short
    // rows; any other move forgets it.
    const bool vertical = how == CaretMove::RowUp || how == CaretMove::RowDown ||
                          how == CaretMove::PageUp || how == CaretMove::PageDown;
    if (!vertical)
        column_.reset();
    Layout::CaretPlace to;
    if (!extend && !selection_.empty() && how == CaretMove::CharacterLeft)
        to.offset = selection_.start(); // an arrow without Shift first leaves the selection
    else if (!extend && !selection_.empty() && how == CaretMove::CharacterRight)
        to.offset = selection_.end();
    else
        to = target(how, layout, pageRows);
    // Extending moves only the caret; otherwise both ends go to the target.
    if (extend)
        selection_.caret = to.offset;
    else
        selection_ = {to.offset, to.offset};
    caretEndsRow_ = to.endsRow;
}

Layout::CaretPlace Editor::target(CaretMove how, Layout& layout, std::size_t pageRows)
{
    const ByteOffset caret = selection_.caret;
    // At least one row, so a pageRows of 0 still moves; signed, since moves up count negative.
    const long page = long(std::max<std::size_t>(1, pageRows));
    switch (how) {
    case CaretMove::CharacterLeft:
        return {previousCharacter(document_, caret)};
    case CaretMove::CharacterRight:
        return {nextCharacter(document_, caret)};
    case CaretMove::WordLeft:
        return {previousWordStart(document_, caret)};
    case CaretMove::WordRight:
        return {nextWordStart(document_, caret)};
    case CaretMove::RowStart:
        // Taken from the row the caret is drawn on, so a caret ending a wrapped row goes to that
        // row's start, not the next one's.
        return {layout.span(caretRow(layout)).start};
    case CaretMove::RowEnd: {
        // The end of a wrapped row is the next row's start: a row that wraps inside a word
        // ends after its last letter, drawn at its end; one that wraps at a space, before it.
        const RowSpan row = layout.span(caretRow(layout));
        if (layout.isLastRowOfLine(row.row))
            return {row.end};
        return layout.wrapsInsideWord(row) ? Layout::CaretPlace{row.end, true}
                                           : Layout::CaretPlace{row.end - 1};
    }
    case CaretMove::RowUp:
        return verticalTarget(layout, -1);
    case CaretMove::RowDown:
        return verticalTarget(layout, 1);
    case CaretMove::PageUp:
        return verticalTarget(layout, -page);
    case CaretMove::PageDown:
        return verticalTarget(layout, page);
    case CaretMove::DocumentStart:
        return {ByteOffset()};
    case CaretMove::DocumentEnd:
        return {document_.length()};
    }
    // Reached only for a value outside the listed moves, and the caret stays.
    return {caret};
}

Layout::CaretPlace Editor::verticalTarget(Layout& layout, long rows)
{
    const DisplayRow from = caretRow(layout);
    // Only the first of a run of row moves measures the caret's x; the next ones reuse it until
    // another command resets it.
    if (!column_)
        column_ = layout.xInRow(layout.span(from), selection_.caret);
    // rowsAway gives the row that many rows from this one, and caretAt the caret place at that x
    // in it.
    return layout.caretAt(layout.rowsAway(from, rows).row, *column_);
}

bool Editor::hasWorkAhead(Layout& layout) const
{
    return layout.hasWorkAhead();
}

bool Editor::workAhead(Layout& layout, std::size_t bytes) noexcept
{
    return layout.layOutAhead(bytes);
}

bool Editor::undo()
{
    const Notice notice(*this);
    history_.closeRun();
    column_.reset();
    // Only a look: the history moves on only after the room for the step is made.
    const UndoStep* step = history_.nextUndo();
    if (!step)
        return false;
    if (step->replacesAll) {
        // A whole-text step swaps its held text with the document's, so no room has to be made
        // first.
        history_.tradeHeld(true, [this](HeldText& held) { document_.exchange(held); });
        history_.undo();
    } else {
        // Room first, then the history moves, then the replay, which raises nothing; a refusal
        // leaves the history where it was.
        beforeTheChange([&] { reserveReplay(*step, Direction::Backward); });
        history_.undo();
        replay(*step, Direction::Backward);
    }
    // The selection comes back as it was before the step, its caret not at a row's end.
    selection_ = step->before;
    caretEndsRow_ = false;
    return true;
}

bool Editor::redo()
{
    const Notice notice(*this);
    history_.closeRun();
    column_.reset();
    const UndoStep* step = history_.nextRedo();
    if (!step)
        return false;
    if (step->replacesAll) {
        history_.tradeHeld(false, [this](HeldText& held) { document_.exchange(held); });
        history_.redo();
    } else {
        // The same order as undo, forward, ending with the selection as it was after the step.
        beforeTheChange([&] { reserveReplay(*step, Direction::Forward); });
        history_.redo();
        replay(*step, Direction::Forward);
    }
    selection_ = step->after;
    caretEndsRow_ = false;
    return true;
}

void Editor::check() const
{
    document_.check();
    history_.check();
    // Each end must already be where clamp would put it: within the text and out of a CR LF.
    for (const ByteOffset end : {selection_.anchor, selection_.caret}) {
        if (document_.clamp(end) != end)
            throw std::logic_error("the selection ends outside the text or inside a CR LF");
    }
}

} // namespace skrivia::edit
