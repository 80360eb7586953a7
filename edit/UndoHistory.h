#pragma once
// The undo history: steps of byte edits, each with the selection before and after it. Undo
// replays a step's edits backwards, redo forwards. A run of typing (or of Backspace, or of
// Delete) grows its last step instead of adding one. The bytes held are kept within a budget,
// the larger of a floor (64 MB) and the document's own size; the oldest steps go beyond it,
// though the newest step always stays.
#include "HeldText.h"
#include "Positions.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace skrivia::edit {

struct EditAction {
    enum class Kind : unsigned char { Insert, Erase };
    Kind kind = Kind::Insert;
    ByteOffset at;
    std::string bytes; // inserted or erased
};

// Which run a step belongs to, so that the next command of the same kind can join it.
enum class RunKind : unsigned char { None, Typing, Backspace, Delete };

struct UndoStep {
    std::vector<EditAction> actions; // in the order they were done
    Selection before;
    Selection after;
    RunKind run = RunKind::None;
    // The whole text replaced: no actions, but the text the document does not hold, as it lay
    // there, the old while the step is done and the new while it is undone. Undo and redo
    // trade it for the document's. A run of typing joins such a step without a byte kept, as
    // the document holds what it typed.
    bool replacesAll = false;
    HeldText held;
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

    // Undo and redo of a whole-text step: trade gives the step's held text and the document's
    // their places (Document::exchange), raising nothing; the step is the one that undo would
    // revert (undoing) or redo would replay, and the history counts it anew.
    template <typename Trade> void tradeHeld(bool undoing, Trade trade) noexcept
    {
        UndoStep& step = steps_[undoing ? done_ - 1 : done_];
        bytesHeld_ -= weightOf(step);
        trade(step.held);
        bytesHeld_ += weightOf(step);
    }

    void clear();

    std::size_t stepCount() const { return steps_.size(); }
    std::size_t bytesHeld() const { return bytesHeld_; }

    // Raises std::logic_error when the bytes held disagree with the steps.
    void check() const;

private:
    enum class Join : unsigned char { None, Append, Prepend, AddAction, WholeText };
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
