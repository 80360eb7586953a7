#include "Editor.h"

#include "CaretMoves.h"

#include <stdexcept>
#include <utility>

namespace skrivia::edit {

Editor::Editor(std::size_t undoBudgetFloor) : history_(undoBudgetFloor) {}

std::string Editor::selectedBytes() const
{
    return text().copy(selection_.start(), selection_.end());
}

EditAction Editor::eraseRange(ByteOffset from, ByteOffset to)
{
    EditAction action{EditAction::Kind::Erase, from, text().copy(from, to)};
    document_.erase(from, to);
    return action;
}

EditAction Editor::insertAt(ByteOffset at, std::string_view bytes)
{
    EditAction action{EditAction::Kind::Insert, at, std::string(bytes)};
    document_.insert(at, bytes);
    return action;
}

// The selection's bytes replaced, its actions added to step; returns where the new bytes
// went. When the new bytes do not fit, the erased ones go back before the error leaves, so
// that a refused paste loses nothing.
ByteOffset Editor::replaceSelected(UndoStep& step, std::string_view bytes)
{
    const ByteOffset start = selection_.start();
    if (!selection_.empty())
        step.actions.push_back(eraseRange(start, selection_.end()));
    // The bytes either side of the erased ones may have met as a CR LF.
    const ByteOffset at = document_.clamp(start);
    try {
        if (!bytes.empty())
            step.actions.push_back(insertAt(at, bytes));
    } catch (...) {
        if (!step.actions.empty())
            document_.insert(start, step.actions.back().bytes);
        throw;
    }
    return at;
}

void Editor::collapseTo(ByteOffset caret)
{
    caret = document_.clamp(caret);
    selection_ = {caret, caret};
}

void Editor::recordOrExtend(RunKind run, UndoStep step)
{
    if (step.actions.size() == 1 &&
        history_.extendRun(run, step.actions.front(), step.after, document_.length()))
        return;
    step.run = run;
    history_.record(std::move(step), document_.length());
}

bool Editor::setText(std::string bytes)
{
    return replaceWholeText(bytes, [&] {
        document_.assign(bytes);
        bytes = std::string(); // held twice no longer than needed
    });
}

bool Editor::setText(text::LoadedBytes loaded, LineStarts lines)
{
    const std::string_view bytes = loaded.text();
    return replaceWholeText(bytes, [&] { document_.adopt(std::move(loaded), std::move(lines)); });
}

template <typename Assign> bool Editor::replaceWholeText(std::string_view bytes, Assign assign)
{
    history_.closeRun();
    column_.reset();
    if (text().equals(bytes))
        return false;
    UndoStep step;
    step.before = selection_;
    step.replacesAll = true;
    step.actions.push_back({EditAction::Kind::Erase, 0, text().copy(0, document_.length())});
    assign();
    // The new text is the document's own: the step keeps it only once it is undone.
    step.actions.push_back({EditAction::Kind::Insert, 0, std::string()});
    collapseTo(0);
    step.after = selection_;
    history_.record(std::move(step), document_.length());
    return true;
}

void Editor::replaceSelection(std::string_view bytes)
{
    history_.closeRun();
    column_.reset();
    UndoStep step;
    step.before = selection_;
    const ByteOffset at = replaceSelected(step, bytes);
    if (step.actions.empty())
        return;
    collapseTo(at + bytes.size());
    step.after = selection_;
    history_.record(std::move(step), document_.length());
}

void Editor::type(std::string_view bytes)
{
    if (bytes.empty())
        return;
    column_.reset();
    UndoStep step;
    step.before = selection_;
    if (selection_.empty())
        history_.closeRunUnless(RunKind::Typing);
    else
        history_.closeRun();
    const ByteOffset at = replaceSelected(step, bytes);
    collapseTo(at + bytes.size());
    step.after = selection_;
    recordOrExtend(RunKind::Typing, std::move(step));
}

void Editor::deleteCharacter(RunKind run, bool backward)
{
    column_.reset();
    UndoStep step;
    step.before = selection_;
    if (!selection_.empty()) {
        history_.closeRun();
        step.actions.push_back(eraseRange(selection_.start(), selection_.end()));
        collapseTo(selection_.start());
        step.after = selection_;
        history_.record(std::move(step), document_.length());
        return;
    }
    history_.closeRunUnless(run);
    const ByteOffset caret = selection_.caret;
    const ByteOffset from = backward ? previousCharacter(document_, caret) : caret;
    const ByteOffset to = backward ? caret : nextCharacter(document_, caret);
    if (from == to)
        return;
    step.actions.push_back(eraseRange(from, to));
    collapseTo(from);
    step.after = selection_;
    recordOrExtend(run, std::move(step));
}

void Editor::deleteBackward()
{
    deleteCharacter(RunKind::Backspace, true);
}

void Editor::deleteForward()
{
    deleteCharacter(RunKind::Delete, false);
}

std::string Editor::cut()
{
    history_.closeRun();
    column_.reset();
    if (selection_.empty())
        return {};
    UndoStep step;
    step.before = selection_;
    step.actions.push_back(eraseRange(selection_.start(), selection_.end()));
    collapseTo(selection_.start());
    step.after = selection_;
    std::string bytes = step.actions.front().bytes;
    history_.record(std::move(step), document_.length());
    return bytes;
}

void Editor::select(ByteOffset anchor, ByteOffset caret)
{
    history_.closeRun();
    column_.reset();
    selection_ = {document_.clamp(anchor), document_.clamp(caret)};
}

void Editor::selectAll()
{
    select(0, document_.length());
}

void Editor::move(CaretMove how, bool extend, Layout& layout, std::size_t pageRows)
{
    history_.closeRun();
    const bool vertical = how == CaretMove::RowUp || how == CaretMove::RowDown ||
                          how == CaretMove::PageUp || how == CaretMove::PageDown;
    if (!vertical)
        column_.reset();
    ByteOffset to = 0;
    if (!extend && !selection_.empty() && how == CaretMove::CharacterLeft)
        to = selection_.start(); // an arrow without Shift first leaves the selection
    else if (!extend && !selection_.empty() && how == CaretMove::CharacterRight)
        to = selection_.end();
    else
        to = target(how, layout, pageRows);
    if (extend)
        selection_.caret = to;
    else
        selection_ = {to, to};
}

ByteOffset Editor::target(CaretMove how, Layout& layout, std::size_t pageRows)
{
    const ByteOffset caret = selection_.caret;
    const long page = long(std::max<std::size_t>(1, pageRows));
    switch (how) {
    case CaretMove::CharacterLeft:
        return previousCharacter(document_, caret);
    case CaretMove::CharacterRight:
        return nextCharacter(document_, caret);
    case CaretMove::WordLeft:
        return previousWordStart(document_, caret);
    case CaretMove::WordRight:
        return nextWordStart(document_, caret);
    case CaretMove::RowStart:
        return layout.span(layout.rowOf(caret)).start;
    case CaretMove::RowEnd: {
        // The end of a wrapped row is the next row's start: stop before its last byte instead.
        const RowSpan row = layout.span(layout.rowOf(caret));
        return layout.isLastRowOfLine(row.row) ? row.end : row.end - 1;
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
        return 0;
    case CaretMove::DocumentEnd:
        return document_.length();
    }
    return caret;
}

ByteOffset Editor::verticalTarget(Layout& layout, long rows)
{
    const ByteOffset caret = selection_.caret;
    if (!column_)
        column_ = layout.xOf(caret);
    DisplayRow row = layout.rowOf(caret);
    for (; rows > 0; --rows) {
        const auto below = layout.rowBelow(row);
        if (!below)
            break;
        row = *below;
    }
    for (; rows < 0; ++rows) {
        const auto above = layout.rowAbove(row);
        if (!above)
            break;
        row = *above;
    }
    return layout.offsetAt(row, *column_);
}

bool Editor::undo()
{
    history_.closeRun();
    column_.reset();
    const UndoStep* step = history_.undo();
    if (!step)
        return false;
    if (step->replacesAll) {
        std::string replaced = text().copy(0, document_.length());
        document_.assign(step->actions.front().bytes);
        history_.keepNewText(std::move(replaced));
    } else {
        for (auto action = step->actions.rbegin(); action != step->actions.rend(); ++action) {
            if (action->kind == EditAction::Kind::Insert)
                document_.erase(action->at, action->at + action->bytes.size());
            else
                document_.insert(action->at, action->bytes);
        }
    }
    selection_ = step->before;
    return true;
}

bool Editor::redo()
{
    history_.closeRun();
    column_.reset();
    const UndoStep* step = history_.redo();
    if (!step)
        return false;
    if (step->replacesAll) {
        document_.assign(step->actions.back().bytes);
        history_.takeNewText();
    } else {
        for (const EditAction& action : step->actions) {
            if (action.kind == EditAction::Kind::Insert)
                document_.insert(action.at, action.bytes);
            else
                document_.erase(action.at, action.at + action.bytes.size());
        }
    }
    selection_ = step->after;
    return true;
}

void Editor::check() const
{
    document_.check();
    history_.check();
    for (const ByteOffset end : {selection_.anchor, selection_.caret}) {
        if (document_.clamp(end) != end)
            throw std::logic_error("the selection ends outside the text or inside a CR LF");
    }
}

} // namespace skrivia::edit
