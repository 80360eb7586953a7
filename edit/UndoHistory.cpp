#include "UndoHistory.h"

#include <utility>

#include <algorithm>
#include <stdexcept>

namespace skrivia::edit {

// The bytes a step holds, with a share for its bookkeeping so that many tiny steps count too.
std::size_t UndoHistory::weightOf(const UndoStep& step)
{
    std::size_t weight = sizeof(UndoStep);
    for (const EditAction& action : step.actions)
        weight += sizeof(EditAction) + action.bytes.size();
    return weight;
}

void UndoHistory::record(UndoStep step, std::size_t documentLength)
{
    while (steps_.size() > done_) {
        bytesHeld_ -= weightOf(steps_.back());
        steps_.pop_back();
    }
    runOpen_ = step.run != RunKind::None;
    bytesHeld_ += weightOf(step);
    steps_.push_back(std::move(step));
    done_ = steps_.size();
    keepWithinBudget(documentLength);
}

bool UndoHistory::extendRun(RunKind run, const EditAction& action, Selection after,
                            std::size_t documentLength)
{
    if (!runOpen_ || run == RunKind::None || done_ != steps_.size() || steps_.empty() ||
        steps_.back().run != run)
        return false;
    UndoStep& step = steps_.back();
    EditAction& last = step.actions.back();
    std::size_t added = action.bytes.size();
    const bool appends =
        (run == RunKind::Typing && last.kind == EditAction::Kind::Insert &&
         action.at == last.at + last.bytes.size()) ||
        (run == RunKind::Delete && last.kind == action.kind && action.at == last.at);
    const bool prepends =
        run == RunKind::Backspace && last.kind == action.kind && action.at + added == last.at;
    if (appends) {
        last.bytes += action.bytes;
    } else if (prepends) {
        last.bytes.insert(0, action.bytes);
        last.at = action.at;
    } else {
        step.actions.push_back(action);
        added += sizeof(EditAction);
    }
    bytesHeld_ += added;
    step.after = after;
    keepWithinBudget(documentLength);
    return true;
}

void UndoHistory::closeRunUnless(RunKind run)
{
    if (runOpen_ && steps_.back().run != run)
        runOpen_ = false;
}

const UndoStep* UndoHistory::undo()
{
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

void UndoHistory::keepNewText(std::string text)
{
    std::string& held = steps_[done_].actions.back().bytes;
    bytesHeld_ = bytesHeld_ - held.size() + text.size();
    held = std::move(text);
}

std::string UndoHistory::takeNewText()
{
    std::string& held = steps_[done_ - 1].actions.back().bytes;
    bytesHeld_ -= held.size();
    return std::exchange(held, std::string());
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
    const std::size_t budget = std::max(budgetFloor_, documentLength);
    while (bytesHeld_ > budget && steps_.size() > 1 && done_ > 0) {
        bytesHeld_ -= weightOf(steps_.front());
        steps_.pop_front();
        --done_;
    }
}

void UndoHistory::check() const
{
    std::size_t weight = 0;
    for (const UndoStep& step : steps_)
        weight += weightOf(step);
    if (weight != bytesHeld_ || done_ > steps_.size())
        throw std::logic_error("the undo history miscounts what it holds");
}

} // namespace skrivia::edit
