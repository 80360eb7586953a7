#pragma once
// The undo history: steps of byte edits, each with the selection before and after it. Undo
// replays a step's edits backwards, redo forwards. A run of typing (or of Backspace, or of
// Delete) grows its last step instead of adding one. The bytes held are kept within a budget,
// the larger of a floor (64 MB) and the document's own size; the oldest steps go beyond it,
// though the newest step always stays.
#include "Positions.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace skrivia::edit {

struct EditAction {
    enum class Kind : unsigned char { Insert, Erase };
    Kind kind = Kind::Insert;
    ByteOffset at = 0;
    std::string bytes; // inserted or erased
};

// Which run a step belongs to, so that the next command of the same kind can join it.
enum class RunKind : unsigned char { None, Typing, Backspace, Delete };

struct UndoStep {
    std::vector<EditAction> actions; // in the order they were done
    Selection before;
    Selection after;
    RunKind run = RunKind::None;
    // The whole text replaced: the actions are the erase of all and the insert of all, and are
    // replayed as one assignment rather than an edit each.
    bool replacesAll = false;
};

class UndoHistory {
public:
    static constexpr std::size_t defaultBudgetFloor = std::size_t(64) << 20;

    explicit UndoHistory(std::size_t budgetFloor = defaultBudgetFloor) : budgetFloor_(budgetFloor)
    {
    }

    // Makes the room that recording step, or joining it to the open run of kind run, takes:
    // after it, record and extendRun raise nothing, so that a change is recorded once it is
    // made. Raises std::bad_alloc, changing nothing.
    void reserveFor(RunKind run, const UndoStep& step);

    // Adds a step after the current one; the steps that were undone are gone.
    void record(UndoStep step, std::size_t documentLength);

    // Joins action to the last step when that step is the open run of this kind, as more of
    // its last action's bytes when it continues them where they end; returns whether it did.
    bool extendRun(RunKind run, EditAction&& action, Selection after, std::size_t documentLength);

    // Ends the open run: the next command starts a step of its own.
    void closeRun() { runOpen_ = false; }
    void closeRunUnless(RunKind run);

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }

    // The step that undo would revert and redo would replay; null when there is none.
    const UndoStep* nextUndo() const { return canUndo() ? &steps_[done_ - 1] : nullptr; }
    const UndoStep* nextRedo() const { return canRedo() ? &steps_[done_] : nullptr; }
    // That step, now counted as undone or done; null when there is none.
    const UndoStep* undo();
    const UndoStep* redo();

    // A whole-text step holds only the text that the document does not. While it is done, its
    // new text is the document's own once the later steps are undone, so it is not kept; a
    // load of 100 MB then costs its bytes once, not twice. keepNewText gives the step just
    // undone the text it had put in place, taken from the document; takeNewText takes it back
    // from the step just redone, whose text the document now holds again.
    void keepNewText(std::string text);
    std::string takeNewText();

    void clear();

    std::size_t stepCount() const { return steps_.size(); }
    std::size_t bytesHeld() const { return bytesHeld_; }

    // Raises std::logic_error when the bytes held disagree with the steps.
    void check() const;

private:
    enum class Join : unsigned char { None, Append, Prepend, AddAction };
    Join joinOf(RunKind run, const EditAction& action) const;
    void keepWithinBudget(std::size_t documentLength);
    static std::size_t weightOf(const UndoStep& step);

    // A vector rather than a deque: its room is made ahead, so recording allocates nothing.
    std::vector<UndoStep> steps_;
    std::size_t done_ = 0; // steps_[0, done_) are done, the rest undone
    bool runOpen_ = false; // the last step may still grow
    std::size_t bytesHeld_ = 0;
    std::size_t budgetFloor_;
};

} // namespace skrivia::edit
