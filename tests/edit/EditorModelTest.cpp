// The editor against a plain model: a std::string, a selection, and whole snapshots for undo.
// Long random sequences of edits, undo and redo, selections and caret moves; after every step
// the text, the line index, the selection and the history's invariants must agree.
#include "PositionPrinters.h"
#include "edit/Editor.h"

#include "ReferenceWrap.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

using skrivia::edit::ByteOffset;
using skrivia::edit::CaretMove;
using skrivia::edit::Editor;
using skrivia::edit::Layout;
using skrivia::edit::LayoutMetrics;
using skrivia::edit::LineNumber;
using skrivia::edit::Selection;
using skrivia::edit::Subpixels;

// A line and an offset are different coordinates: the model speaks of both, and neither may pass
// for the other, not even through a constructor.
static_assert(!std::is_convertible_v<LineNumber, ByteOffset>);
// Each pair of checks shuts one way across in both directions where it can: implicit conversion,
// explicit construction and assignment.
static_assert(!std::is_convertible_v<ByteOffset, LineNumber>);
static_assert(!std::is_constructible_v<ByteOffset, LineNumber>);
static_assert(!std::is_assignable_v<ByteOffset&, LineNumber>);
static_assert(!std::is_assignable_v<LineNumber&, ByteOffset>);
// A byte offset is a place, not a number (tests/edit/ReaderCharactersTest.cpp keeps it apart
// from a screen reader's character): no count of bytes passes for it nor it for one, two places
// do not add up, an offset is compared with offsets only, and what lies between two is a count.
template <typename A, typename B>
concept Addable = requires(A a, B b)
{
    // The concepts hold when the expression compiles for those operand types; nothing is run, so a
    // negative check below says only that no operator takes the pair.
    a + b;
};
template <typename A, typename B>
concept Ordered = requires(A a, B b)
{
    a < b;
};
static_assert(!std::is_convertible_v<std::size_t, ByteOffset>);
static_assert(!std::is_convertible_v<ByteOffset, std::size_t>);
static_assert(!std::is_constructible_v<std::size_t, ByteOffset>);
static_assert(!std::is_assignable_v<ByteOffset&, std::size_t>);
static_assert(!std::is_assignable_v<std::size_t&, ByteOffset>);
static_assert(!Addable<ByteOffset, ByteOffset>);
static_assert(!Ordered<ByteOffset, std::size_t> && !Ordered<ByteOffset, LineNumber>);
// Only two mixes are allowed: an offset plus a count is an offset, and an offset minus an offset
// is a count, which eraseText below uses as the length to erase.
static_assert(std::is_same_v<decltype(ByteOffset() + std::size_t(1)), ByteOffset>);
static_assert(std::is_same_v<decltype(ByteOffset() - ByteOffset()), std::size_t>);
// Nor do the layout's subpixels and a view's whole pixels, which are plain ints.
static_assert(!std::is_convertible_v<Subpixels, int>);
// Each direction of conversion, construction and assignment between the two is ruled out, as for
// offsets.
static_assert(!std::is_convertible_v<int, Subpixels>);
static_assert(!std::is_constructible_v<int, Subpixels>);
static_assert(!std::is_assignable_v<Subpixels&, int>);
static_assert(!std::is_assignable_v<int&, Subpixels>);

namespace {

// The kind of command that last grew the open undo step; another command of the same kind adds to
// that step instead of opening one, and None lets no command add to it.
enum class Run { None, Typing, Backspace, Delete };

// A whole copy of the text and the selection, so that undo and redo restore by assigning it rather
// than by reversing edits.
struct Snapshot {
    std::string text;
    Selection selection;
};

// A step as undo and redo see it: the state before its first command and after its last.
struct Step {
    Snapshot before;
    Snapshot after;
};

// Reference editor whose commands mirror Editor's: edits change text and selection directly and
// record Steps in steps_, with done_ dividing done steps from undone ones; move, rows and
// vertically model the layout with one-pixel bytes and the test's reference wrap.
class Model {
public:
    explicit Model(const LayoutMetrics& metrics) : metrics_(metrics) {}

    std::string text;
    Selection selection;

    // Typing joins the open step while the previous command was also typing at an empty selection;
    // typing over a selection or after any other command opens a new step, so x then y typed at a
    // caret undo as one, while typing over a selection brings it back on undo.
    void type(const std::string& bytes)
    {
        column_.reset();
        if (!selection.empty() || run_ != Run::Typing)
            remember();
        run_ = Run::Typing;
        replace(bytes);
    }

    // A paste is always a step of its own and ends any run; an empty paste at an empty selection
    // changes nothing and records nothing.
    void replaceSelection(const std::string& bytes)
    {
        column_.reset();
        run_ = Run::None;
        if (selection.empty() && bytes.empty())
            return;
        remember();
        replace(bytes);
    }

    // Over a selection, deletion erases it as a step of its own; otherwise it removes one
    // character, a CR LF pair counting as one, and joins the open step only when the previous
    // command deleted in the same direction.
    void deleteCharacter(bool backward)
    {
        const Run run = backward ? Run::Backspace : Run::Delete;
        column_.reset();
        if (!selection.empty()) {
            run_ = Run::None;
            remember();
            replace("");
            return;
        }
        // The run is cleared before the early return below, so a backspace at the start or a
        // delete at the end still ends a run of typing.
        if (run_ != run)
            run_ = Run::None;
        const ByteOffset caret = selection.caret;
        const ByteOffset from = backward ? previous(caret) : caret;
        const ByteOffset to = backward ? caret : next(caret);
        // At the document's start for backspace, or its end for delete, there is nothing to remove
        // and no step is recorded.
        if (from == to)
            return;
        if (run_ != run)
            remember();
        run_ = run;
        eraseText(from, to);
        // Erasing can bring a lone CR and a lone LF together, as deleting an X between them at
        // offset 1 does; clamp then puts the caret at 0, before the new pair.
        collapse(clamp(from));
        // Every deletion in a run rewrites the step's after snapshot, so redo returns to the state
        // after the run's last deletion.
        steps_[done_ - 1].after = {text, selection};
    }

    std::string cut()
    {
        column_.reset();
        run_ = Run::None;
        if (selection.empty())
            return "";
        // The bytes are taken before replace erases them.
        std::string bytes = text.substr(selection.start().index(), selection.length());
        remember();
        replace("");
        return bytes;
    }

    // Setting the text already held records no step and keeps the selection, but ends any run; a
    // different text is one step and puts the caret at the start.
    void setText(const std::string& bytes)
    {
        run_ = Run::None;
        column_.reset();
        if (bytes == text)
            return;
        remember();
        text = bytes;
        selection = {};
        trailing_ = false;
        steps_[done_ - 1].after = {text, selection};
    }

    void select(ByteOffset anchor, ByteOffset caret)
    {
        endCommand();
        selection = {clamp(anchor), clamp(caret)};
        trailing_ = false;
    }

    void undo()
    {
        // Undo and redo both end any run, so typing after an undo opens a new step; undo takes the
        // last done step's before, redo the first undone step's after.
        endCommand();
        if (done_ > 0)
            restore(steps_[--done_].before);
    }

    void redo()
    {
        endCommand();
        if (done_ < steps_.size())
            restore(steps_[done_++].after);
    }

    // The moves of a view where every byte is one pixel wide and tab stops come every 8.
    void move(CaretMove how, bool extend, std::size_t pageRows)
    {
        run_ = Run::None;
        // Vertical moves keep column_, so a run of them returns to one x across shorter rows; any
        // other move forgets it.
        const bool vertical = how == CaretMove::RowUp || how == CaretMove::RowDown ||
                              how == CaretMove::PageUp || how == CaretMove::PageDown;
        if (!vertical)
            column_.reset();
        const ByteOffset caret = selection.caret;
        ByteOffset to = caret;
        bool trailing = false; // the caret drawn at the end of the row it ends
        // Without extend, Left and Right collapse a selection to its left or right side instead of
        // moving the caret from where it is.
        if (!extend && !selection.empty() && how == CaretMove::CharacterLeft) {
            to = selection.start();
        } else if (!extend && !selection.empty() && how == CaretMove::CharacterRight) {
            to = selection.end();
        } else {
            switch (how) {
            case CaretMove::CharacterLeft:
                to = previous(caret);
                break;
            case CaretMove::CharacterRight:
                to = next(caret);
                break;
            case CaretMove::RowStart:
                to = rows()[caretRow(rows())].start;
                break;
            case CaretMove::RowEnd:
                to = rowEnd(rows()[caretRow(rows())], trailing);
                break;
            case CaretMove::WordLeft:
                to = wordLeft(caret);
                break;
            case CaretMove::WordRight:
                to = wordRight(caret);
                break;
            case CaretMove::DocumentStart:
                to = ByteOffset();
                break;
            case CaretMove::DocumentEnd:
                to = end();
                break;
            case CaretMove::RowUp:
                to = vertically(-1, trailing);
                break;
            case CaretMove::RowDown:
                to = vertically(1, trailing);
                break;
            case CaretMove::PageUp:
                to = vertically(-long(pageRows), trailing);
                break;
            case CaretMove::PageDown:
                to = vertically(long(pageRows), trailing);
                break;
            default:
                ADD_FAILURE() << "no model for this move";
            }
        }
        // Extending moves only the caret and keeps the anchor.
        if (extend)
            selection.caret = to;
        else
            selection = {to, to};
        // Only RowEnd and the vertical moves can set trailing; every other move leaves it false,
        // so a caret at a wrap point is drawn on the row that point starts.
        trailing_ = trailing;
    }

    // Line starts: 0, then the offset after each CR LF pair, as lone CR or LF bytes break no line;
    // for a, CR, LF, b the starts are 0 and 3, and a text ending in CR LF has a last, empty line
    // starting at its end.
    std::vector<ByteOffset> lines() const
    {
        std::vector<ByteOffset> starts{ByteOffset()};
        for (ByteOffset i; i + 1 < end(); ++i) {
            if (pairAt(i))
                starts.push_back(i + 2);
        }
        return starts;
    }

private:
    // The model's text is a plain string: its end and its bytes at the editor's offsets.
    ByteOffset end() const { return ByteOffset(text.size()); }
    char byteAt(ByteOffset i) const { return text[i.index()]; }
    // The count between the two offsets is the erase's length.
    void eraseText(ByteOffset from, ByteOffset to) { text.erase(from.index(), to - from); }

    bool pairAt(ByteOffset i) const
    {
        return i + 1 < end() && byteAt(i) == '\r' && byteAt(i + 1) == '\n';
    }
    // Brings an offset into the text and off the inside of a CR LF pair: in a, CR, LF, b the
    // offset 2 becomes 1 and 9 becomes 4.
    ByteOffset clamp(ByteOffset offset) const
    {
        offset = std::min(offset, end());
        return offset > ByteOffset() && pairAt(offset - 1) ? offset - 1 : offset;
    }
    // One character right, crossing a CR LF pair as one; at the end it stays there.
    ByteOffset next(ByteOffset offset) const
    {
        return offset >= end() ? end() : offset + (pairAt(offset) ? 2 : 1);
    }
    // One character left, two bytes when a CR LF pair ends at the offset; at 0 it stays there.
    ByteOffset previous(ByteOffset offset) const
    {
        if (offset == ByteOffset())
            return offset;
        return offset - (offset.index() >= 2 && pairAt(offset - 2) ? 2 : 1);
    }
    // The classes of the bytes the random texts hold: letters, spaces and line-break bytes.
    enum class Kind { Letter, Space, Break };
    // Any byte other than space, tab, CR and LF counts as a letter, non-ASCII bytes included.
    Kind kindAt(ByteOffset i) const
    {
        const char byte = byteAt(i);
        return byte == ' ' || byte == '\t'    ? Kind::Space
               : byte == '\r' || byte == '\n' ? Kind::Break
                                              : Kind::Letter;
    }
    // From a line-break byte it steps past that character only; otherwise it crosses the rest of a
    // letter run and then the spaces after it, so in ab, two spaces, c from offset 1 it lands at
    // 4, on the c.
    ByteOffset wordRight(ByteOffset offset) const
    {
        if (offset >= end())
            return end();
        if (kindAt(offset) == Kind::Break)
            return next(offset);
        while (offset < end() && kindAt(offset) == Kind::Letter)
            ++offset;
        while (offset < end() && kindAt(offset) == Kind::Space)
            ++offset;
        return offset;
    }
    // Back over spaces, then over letters: in ab cd from 5 it stops at 3, and from 3 it crosses
    // the space and ab to 0.
    ByteOffset wordLeft(ByteOffset offset) const
    {
        const ByteOffset from = offset;
        while (offset > ByteOffset() && kindAt(offset - 1) == Kind::Space)
            --offset;
        // A line start stops a move over spaces; from the start itself the move crosses.
        if (offset > ByteOffset() && kindAt(offset - 1) == Kind::Break)
            return offset < from ? offset : previous(offset);
        while (offset > ByteOffset() && kindAt(offset - 1) == Kind::Letter)
            --offset;
        return offset;
    }
    std::size_t lineOf(ByteOffset offset) const
    {
        const auto starts = lines();
        std::size_t line = 0;
        while (line + 1 < starts.size() && starts[line + 1] <= offset)
            ++line;
        return line;
    }
    // A line ends before the CR LF that starts the next one, two bytes before the next start; the
    // last line ends at the text's end.
    ByteOffset lineEnd(std::size_t line) const
    {
        const auto starts = lines();
        return line + 1 < starts.size() ? starts[line + 1] - 2 : end();
    }
    // A tab moves x to the next multiple of 8, even from one: from 3 to 8, from 8 to 16; any other
    // byte is one wide.
    static int advance(int x, char byte) { return byte == '\t' ? (x / 8 + 1) * 8 : x + 1; }

    // The display rows, from the slow wrap: where each starts and ends, and whether it ends
    // its line.
    struct Row {
        ByteOffset start;
        ByteOffset end;
        bool last;
    };
    // Each line is cut by the test's reference wrap when a wrap width is set, else kept as one
    // piece; the rows' offsets come from adding the pieces' lengths from the line's start, and
    // only each line's last piece is marked last.
    std::vector<Row> rows() const
    {
        std::vector<Row> all;
        const auto starts = lines();
        for (std::size_t line = 0; line < starts.size(); ++line) {
            const std::string bytes =
                text.substr(starts[line].index(), lineEnd(line) - starts[line]);
            std::vector<std::string> pieces{bytes};
            if (metrics_.wrapWidth > Subpixels(0))
                pieces = skrivia::edit::test::referenceRows(bytes, metrics_);
            ByteOffset start = starts[line];
            for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
                all.push_back({start, start + pieces[piece].size(), piece + 1 == pieces.size()});
                start += pieces[piece].size();
            }
        }
        return all;
    }
    // A wrap point belongs to the row it starts.
    std::size_t rowOf(const std::vector<Row>& all, ByteOffset offset) const
    {
        std::size_t row = 0;
        while (row + 1 < all.size() && all[row + 1].start <= offset)
            ++row;
        return row;
    }
    // The row the caret is drawn on: a caret at a wrap point that ends a row is on that row.
    std::size_t caretRow(const std::vector<Row>& all) const
    {
        const ByteOffset caret = selection.caret;
        // With rows 0 to 3 and 3 to 6 and a trailing caret at 3, the caret is on row 0; without
        // trailing, on row 1.
        if (trailing_ && caret > ByteOffset() && all[rowOf(all, caret - 1)].end == caret)
            return rowOf(all, caret - 1);
        return rowOf(all, caret);
    }
    // A line's last row ends at its end; a row that wraps at a space, before that space; one
    // that wraps inside a word, after its last letter, the caret drawn at the row's end.
    ByteOffset rowEnd(const Row& row, bool& trailing) const
    {
        if (row.last)
            return row.end;
        // A row wrapped at a space holds that space as its last byte; the caret goes before it.
        if (byteAt(row.end - 1) == ' ')
            return row.end - 1;
        trailing = true;
        return row.end;
    }
    // The first vertical move of a run measures the caret's x from its row's start and keeps it in
    // column_; the target row, held between the first and the last, takes the first offset whose
    // byte's middle lies right of that x, else its end.
    ByteOffset vertically(long rows, bool& trailing)
    {
        const auto all = this->rows();
        const std::size_t row = caretRow(all);
        if (!column_) {
            int x = 0;
            for (ByteOffset i = all[row].start; i < selection.caret; ++i)
                x = advance(x, byteAt(i));
            column_ = x;
        }
        const Row& target =
            all[std::size_t(std::clamp(long(row) + rows, 0L, long(all.size()) - 1))];
        int left = 0;
        for (ByteOffset i = target.start; i < target.end; ++i) {
            const int right = advance(left, byteAt(i));
            // Comparing twice the x with left plus right tests the middle without halves: for x 3
            // and a tab from 0 to 8, 6 < 8 puts the caret before the tab.
            if (2 * *column_ < left + right)
                return i;
            left = right;
        }
        // An empty row has only its end; a row with bytes ends as RowEnd says, which may set
        // trailing.
        return target.end > target.start ? rowEnd(target, trailing) : target.end;
    }
    // Erases the selection and inserts at its start, clamped since the erase can join a CR and an
    // LF around it; the caret ends after the inserted bytes, clamped too, so inserting a CR before
    // an LF leaves it before the new pair.
    void replace(const std::string& bytes)
    {
        eraseText(selection.start(), selection.end());
        const ByteOffset at = clamp(selection.start());
        text.insert(at.index(), bytes);
        collapse(clamp(at + bytes.size()));
        // steps_[done_ - 1] is the open step: each caller has called remember first or is adding
        // to the run that did.
        steps_[done_ - 1].after = {text, selection};
    }
    void collapse(ByteOffset caret)
    {
        trailing_ = false;
        selection = {caret, caret};
        column_.reset();
    }
    // Drops the undone steps, so a new step after undo loses the redo, then opens a step whose
    // before is the state now; the command fills its after.
    void remember()
    {
        steps_.resize(done_);
        steps_.push_back({{text, selection}, {}});
        ++done_;
    }
    void endCommand()
    {
        run_ = Run::None;
        column_.reset();
    }
    void restore(const Snapshot& snapshot)
    {
        text = snapshot.text;
        selection = snapshot.selection;
        trailing_ = false;
    }

    std::vector<Step> steps_;
    std::size_t done_ = 0; // steps_[0, done_) are done
    Run run_ = Run::None;
    // The caret's x for a run of vertical moves, empty until the first of them measures it and
    // reset by every other command.
    std::optional<int> column_;
    // Whether a caret at a wrap point is drawn at the end of the row before; set only by moves and
    // cleared by edits, select and restore.
    bool trailing_ = false;
    LayoutMetrics metrics_;
};

// Up to maxLength pieces, each a letter, a space, a tab, a CR LF, a lone CR or LF, a non-ASCII
// byte or a three-letter word, so that edits keep meeting lone break bytes and pairs.
std::string randomBytes(std::mt19937& random, std::size_t maxLength)
{
    static constexpr const char* pieces[] = {"a",  "b",  " ",    "\t", "\r\n",
                                             "\r", "\n", "\xE5", "xyz"};
    std::string bytes;
    for (std::size_t count = random() % (maxLength + 1); count > 0; --count)
        bytes += pieces[random() % std::size(pieces)];
    return bytes;
}

// Each byte one subpixel wide and tab stops every 8, the widths the model's advance uses.
LayoutMetrics metricsWrappingAt(int wrapWidth)
{
    LayoutMetrics metrics;
    metrics.advance.fill(Subpixels(1));
    metrics.tabWidth = Subpixels(8);
    metrics.wrapWidth = Subpixels(wrapWidth);
    return metrics;
}

// Besides the text and the selection, compares each line start; each ASSERT leaves at the first
// difference, which the caller reports with the step and the command.
void expectAgree(const Editor& editor, const Model& model)
{
    ASSERT_NO_THROW(editor.check());
    ASSERT_EQ(editor.text().str(), model.text);
    ASSERT_EQ(editor.selection(), model.selection);
    const auto starts = model.lines();
    ASSERT_EQ(editor.document().lineCount(), starts.size());
    for (std::size_t line = 0; line < starts.size(); ++line)
        ASSERT_EQ(editor.document().lineStart(LineNumber(line)), starts[line]);
}

struct ModelParameters {
    unsigned randomStart;               // where the random run begins
    int wrapWidth;                      // 0: no wrap
    skrivia::edit::BlockSizes blocks{}; // the document's, tiny so that its blocks change often
};

// Lets gtest print a failing run's parameters.
void PrintTo(const ModelParameters& p, std::ostream* out)
{
    *out << "random start " << p.randomStart << ", wrap width " << p.wrapWidth << ", blocks of "
         << p.blocks.added << " joined below " << p.blocks.joinBelow;
}

class EditorModel : public testing::TestWithParam<ModelParameters> {};

TEST_P(EditorModel, AgreesAfterEveryStep)
{
    const LayoutMetrics metrics = metricsWrappingAt(GetParam().wrapWidth);
    std::mt19937 random(GetParam().randomStart);
    Editor editor(skrivia::edit::UndoHistory::defaultBudgetFloor, GetParam().blocks);
    Layout layout(editor.document(), metrics, 256, 2); // blocks of two rows: lines cross them
    Model model(metrics);
    const CaretMove moves[] = {
        CaretMove::CharacterLeft, CaretMove::CharacterRight, CaretMove::WordLeft,
        CaretMove::WordRight,     CaretMove::RowStart,       CaretMove::RowEnd,
        CaretMove::RowUp,         CaretMove::RowDown,        CaretMove::PageUp,
        CaretMove::PageDown,      CaretMove::DocumentStart,  CaretMove::DocumentEnd};
    // Each step draws one of twelve slots: typing takes three, moves two, and set text one, which
    // goes on only once in eight draws.
    for (int step = 0; step < 3000; ++step) {
        std::string command;
        switch (random() % 12) {
        case 0:
        case 1:
        case 2: {
            const std::string bytes = randomBytes(random, 2);
            // An empty draw gives no command; the checks below still run.
            if (bytes.empty())
                break;
            command = "type";
            editor.type(bytes);
            model.type(bytes);
            break;
        }
        case 3: {
            const std::string bytes = randomBytes(random, 4);
            command = "paste";
            editor.replaceSelection(bytes);
            model.replaceSelection(bytes);
            break;
        }
        case 4: {
            const bool backward = random() % 2 == 0;
            command = backward ? "backspace" : "delete";
            (backward ? editor.deleteBackward() : editor.deleteForward());
            model.deleteCharacter(backward);
            break;
        }
        case 5:
            command = "cut";
            // Both sides are read before the editor cuts, so the editor's selected bytes are
            // compared with what the model cuts.
            ASSERT_EQ(editor.selectedText(), model.cut());
            editor.cut();
            break;
        case 6: {
            // Up to a byte past the end, which the editor clamps.
            const ByteOffset anchor(random() % (model.text.size() + 2));
            const ByteOffset caret(random() % (model.text.size() + 2));
            command = "select";
            editor.select(anchor, caret);
            model.select(anchor, caret);
            break;
        }
        case 7: {
            command = "undo";
            editor.undo();
            model.undo();
            break;
        }
        case 8:
            command = "redo";
            editor.redo();
            model.redo();
            break;
        case 9:
        case 10: {
            const CaretMove how = moves[random() % std::size(moves)];
            const bool extend = random() % 2 == 0;
            const std::size_t pageRows = 1 + random() % 3;
            // A failure's message names the move by its enum value.
            command = "move " + std::to_string(int(how));
            editor.move(how, extend, layout, pageRows);
            model.move(how, extend, pageRows);
            break;
        }
        case 11:
            if (random() % 8 != 0)
                break;
            command = "set text";
            {
                // One time in four the text already held, which must change nothing.
                const std::string bytes = random() % 4 == 0 ? model.text : randomBytes(random, 30);
                editor.setText(bytes);
                model.setText(bytes);
            }
            break;
        }
        ASSERT_NO_FATAL_FAILURE(expectAgree(editor, model)) << "step " << step << ": " << command;
        // After the comparison the layout follows the caret and the editor works ahead by a random
        // number from 0 to 15, after which the layout must pass its own check.
        layout.followCaret(editor.selection().caret, 3);
        editor.workAhead(layout, random() % 16);
        ASSERT_NO_THROW(layout.check()) << "step " << step;
    }
}

// Six runs, each from its own random start, with no wrap or a wrap of 5, 7 or 9, and tiny block
// sizes or the default; each is named from its four numbers.
INSTANTIATE_TEST_SUITE_P(RandomRuns, EditorModel,
                         testing::Values(ModelParameters{1, 0}, ModelParameters{2, 0, {1, 1}},
                                         ModelParameters{3, 0, {8, 3}}, ModelParameters{4, 5},
                                         ModelParameters{5, 7, {1, 1}},
                                         ModelParameters{6, 9, {4, 2}}),
                         [](const testing::TestParamInfo<ModelParameters>& info) {
                             return "Start" + std::to_string(info.param.randomStart) + "Wrap" +
                                    std::to_string(info.param.wrapWidth) + "Blocks" +
                                    std::to_string(info.param.blocks.added) + "Join" +
                                    std::to_string(info.param.blocks.joinBelow);
                         });

} // namespace
