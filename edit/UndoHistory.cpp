/*
 * Keeps all steps in one vector split by done_: steps_[0, done_) are done and the rest wait for
 * redo, so record cuts the redo tail before appending, and undo and redo only move done_. A caller
 * first calls reserveFor with what it is about to add, so that record or extendRun then grow into
 * room already made; both reserveFor and extendRun ask joinOf, so they agree on how an action
 * joins. bytesHeld_ is a running sum of weightOf over every step, updated by each change and
 * compared by check. keepWithinBudget drops done steps from the front when that sum passes the
 * budget.
 */
#include "UndoHistory.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace skrivia::edit {

// The bytes a step holds, with a share for its bookkeeping so that many tiny steps count too.
std::size_t UndoHistory::weightOf(const UndoStep& step)
{
    // Only a whole-text step's held text is counted. E.g. a step with one 5-byte insert weighs
    // sizeof(UndoStep) + sizeof(EditAction) + 5.
    std::size_t weight = sizeof(UndoStep) + (step.replacesAll ? step.held.length() : 0);
    for (const EditAction& action : step.actions)
        weight += sizeof(EditAction) + action.bytes.size();
    return weight;
}

namespace {

// Room for one more element, grown by half so that a run of reservations stays linear.
template <typename Vector> void reserveOneMore(Vector& vector)
{
    // Grows only when full: room for 4 becomes 4 + 2 + 1 = 7, and the + 1 gives an empty vector
    // room for one.
    if (vector.size() == vector.capacity())
        vector.reserve(vector.size() + vector.size() / 2 + 1);
}

} // namespace

UndoHistory::Join UndoHistory::joinOf(RunKind run, const EditAction& action) const
{
    // Any join needs the run still open, no undone step after the last one, and the last step of
    // the same run kind.
    if (!runOpen_ || run == RunKind::None || done_ != steps_.size() || steps_.empty() ||
        steps_.back().run != run)
        return Join::None;
    // Against a whole-text step only typing joins, and only an insert at the caret that step left;
    // its bytes are not kept.
    if (steps_.back().replacesAll)
        return run == RunKind::Typing && action.kind == EditAction::Kind::Insert &&
                       action.at == steps_.back().after.caret
                   ? Join::WholeText
                   : Join::None;
    const EditAction& last = steps_.back().actions.back();
    // Typing continues where the last insert ended, e.g. "a" at 10 then "b" at 11; Delete erases
    // again at the same offset, where the following bytes have slid in.
    if ((run == RunKind::Typing && last.kind == EditAction::Kind::Insert &&
         action.at == last.at + last.bytes.size()) ||
        (run == RunKind::Delete && last.kind == action.kind && action.at == last.at))
        return Join::Append;
    // Backspace erases the bytes just before the last erase: erasing 1 byte at 9 after an erase at
    // 10 gives 9 + 1 == 10, so the new bytes go in front.
    if (run == RunKind::Backspace && last.kind == action.kind &&
        action.at + action.bytes.size() == last.at)
        return Join::Prepend;
    // Same run but not contiguous: the action becomes one more of the step's actions.
    return Join::AddAction;
}

void UndoHistory::reserveFor(RunKind run, const UndoStep& step)
{
    // Room for record's push_back once it has popped the undone steps down to done_; growing by
    // half keeps repeated reservations linear.
    if (steps_.capacity() < done_ + 1)
        steps_.reserve(std::max(done_ + 1, steps_.size() + steps_.size() / 2));
    // Only a single-action step can join an open run; any other is added whole and needs only the
    // room above.
    if (step.actions.size() != 1)
        return;
    const EditAction& action = step.actions.front();
    switch (joinOf(run, action)) {
    case Join::Append:
    case Join::Prepend: {
        // Append and Prepend grow the last action's string, so its room is made here, before the
        // edit is done.
        std::string& bytes = steps_.back().actions.back().bytes;
        bytes.reserve(bytes.size() + action.bytes.size());
        break;
    }
    case Join::AddAction:
        reserveOneMore(steps_.back().actions);
        break;
    case Join::None:
    case Join::WholeText:
        break;
    }
}

void UndoHistory::record(UndoStep step, std::size_t documentLength)
{
    // Recording after an undo drops the undone steps, and their weight, before adding the new one.
    while (steps_.size() > done_) {
        bytesHeld_ -= weightOf(steps_.back());
        steps_.pop_back();
    }
    // A step of some run kind leaves the run open for the next command to join.
    runOpen_ = step.run != RunKind::None;
    bytesHeld_ += weightOf(step);
    steps_.push_back(std::move(step));
    done_ = steps_.size();
    keepWithinBudget(documentLength);
}

bool UndoHistory::extendRun(RunKind run, EditAction&& action, Selection after,
                            std::size_t documentLength)
{
    // The same test reserveFor made room by, so the growth below uses that room.
    const Join join = joinOf(run, action);
    if (join == Join::None)
        return false;
    UndoStep& step = steps_.back();
    step.after = after;
    if (join == Join::WholeText)
        return true; // what it typed is the document's, which the step does not keep
    EditAction& last = step.actions.back();
    std::size_t added = action.bytes.size();
    switch (join) {
    case Join::Append:
        last.bytes += action.bytes;
        break;
    case Join::Prepend:
        last.bytes.insert(0, action.bytes);
        last.at = action.at;
        break;
    default:
        step.actions.push_back(std::move(action));
        // A new action adds its bookkeeping share too, as weightOf counts it.
        added += sizeof(EditAction);
        break;
    }
    // bytesHeld_ grows by exactly what weightOf would now add for this step, so check keeps
    // agreeing.
    bytesHeld_ += added;
    keepWithinBudget(documentLength);
    return true;
}

void UndoHistory::closeRunUnless(RunKind run)
{
    // A command of another kind ends the open run; one of the same kind leaves it open to join.
    if (runOpen_ && steps_.back().run != run)
        runOpen_ = false;
}

const UndoStep* UndoHistory::undo()
{
    // Undo and redo end the run, so typing after them starts a step of its own.
    runOpen_ = false;
    if (!canUndo())
        return nullptr;
    return &steps_[--done_];
}

const UndoStep* UndoHistory::redo()
{
    runOpen_ = false;
    if (!canRedo())
        return nullptr;
    return &steps_[done_++];
}

void UndoHistory::clear()
{
    steps_.clear();
    done_ = 0;
    runOpen_ = false;
    bytesHeld_ = 0;
}

void UndoHistory::keepWithinBudget(std::size_t documentLength)
{
    // E.g. with the 64 MB floor and a 100 MB document the budget is 100 MB.
    const std::size_t budget = std::max(budgetFloor_, documentLength);
    std::size_t dropped = 0;
    // Counts from the oldest end and erases once; it stops before the last step and at the first
    // undone one, so the newest step and every undone step stay.
    while (bytesHeld_ > budget && steps_.size() - dropped > 1 && done_ > dropped) {
        bytesHeld_ -= weightOf(steps_[dropped]);
        ++dropped;
    }
    steps_.erase(steps_.begin(), steps_.begin() + std::ptrdiff_t(dropped));
    // done_ counts from the front, so it shifts down by the steps erased.
    done_ -= dropped;
}

void UndoHistory::check() const
{
    // Recomputes the sum from scratch to compare with the running count.
    std::size_t weight = 0;
    for (const UndoStep& step : steps_)
        weight += weightOf(step);
    if (weight != bytesHeld_ || done_ > steps_.size())
        throw std::logic_error("the undo history miscounts what it holds");
}

} // namespace skrivia::edit
