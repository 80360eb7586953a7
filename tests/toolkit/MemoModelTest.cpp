// A long random run of byte-interface calls and real keys on the edit area, compared after every
// step with a plain byte string that follows the documented rules. The widget holds a line break
// as one character, so the model's Backspace, Delete and arrows take a CR LF as a whole.
#include "CrLfModel.h"
#include "MemoFixture.h"
#include "PositionPrinters.h"

#include <algorithm>
#include <deque>
#include <random>
#include <sstream>
#include <string>

namespace {

// The edit area's text and selection as bytes; the caret is the end that moves.
class MemoModel {
public:
    const std::string& text() const { return text_; }
    // Anchor 5 with caret 2 gives start 2 and length 3.
    qint64 selStart() const { return std::min(anchor_, caret_); }
    qint64 selLength() const { return std::abs(caret_ - anchor_); }

    // The comparison uses the bytes as given, before withCrLf, so identical text returns early and
    // keeps the selection.
    void setText(const std::string& bytes)
    {
        if (bytes == text_)
            return;
        text_ = withCrLf(bytes);
        anchor_ = caret_ = 0;
    }
    void setSelStart(qint64 offset) { anchor_ = caret_ = clamped(offset); }
    // The anchor goes to the lower end and the caret moves count bytes beyond it, then it is
    // clamped; on "a\r\nb", start 0 and count 2 give length 1, because offset 2 falls between CR
    // and LF.
    void setSelLength(qint64 count)
    {
        anchor_ = selStart();
        caret_ = clamped(anchor_ + count);
    }
    // setSelText passes its bytes through withCrLf, but typed bytes are inserted as they are, so
    // Enter must pass "\r\n" itself.
    void setSelText(const std::string& bytes) { replaceSelection(withCrLf(bytes)); }
    void type(const std::string& bytes) { replaceSelection(bytes); }

    // A selection is deleted first; with none, a CR LF just before the caret goes as two bytes, so
    // caret 3 in "a\r\nb" leaves "ab" with the caret at 1.
    void backspace()
    {
        if (selLength() > 0)
            return replaceSelection({});
        if (caret_ == 0)
            return;
        const qint64 width = breakEndsAt(caret_) ? 2 : 1;
        text_.erase(std::size_t(caret_ - width), std::size_t(width));
        anchor_ = caret_ -= width;
    }
    // Deleting forward never moves the caret.
    void del()
    {
        if (selLength() > 0)
            return replaceSelection({});
        if (caret_ == length())
            return;
        text_.erase(std::size_t(caret_), std::size_t(breakStartsAt(caret_) ? 2 : 1));
    }
    // Without Shift, a selection collapses to its start and the caret does not move any further.
    void left(bool extend)
    {
        if (!extend && selLength() > 0) {
            anchor_ = caret_ = selStart();
            return;
        }
        if (caret_ > 0)
            caret_ -= breakEndsAt(caret_) ? 2 : 1;
        if (!extend)
            anchor_ = caret_;
    }
    // Without Shift, a selection collapses to its end.
    void right(bool extend)
    {
        if (!extend && selLength() > 0) {
            anchor_ = caret_ = selStart() + selLength();
            return;
        }
        if (caret_ < length())
            caret_ += breakStartsAt(caret_) ? 2 : 1;
        if (!extend)
            anchor_ = caret_;
    }

private:
    qint64 length() const { return qint64(text_.size()); }
    // With at equal to the length, the compare sees an empty tail and gives false.
    bool breakStartsAt(qint64 at) const { return text_.compare(std::size_t(at), 2, "\r\n") == 0; }
    bool breakEndsAt(qint64 at) const { return at >= 2 && breakStartsAt(at - 2); }

    // Offsets beyond the text are its end; one between CR and LF is the CR's.
    qint64 clamped(qint64 offset) const
    {
        // On "a\r\nb": -2 gives 0, 9 gives 4, and 2 gives 1.
        offset = std::clamp<qint64>(offset, 0, length());
        return offset > 0 && breakStartsAt(offset - 1) ? offset - 1 : offset;
    }

    // The caret ends up after the inserted bytes, with no selection.
    void replaceSelection(const std::string& bytes)
    {
        const qint64 start = selStart();
        text_.replace(std::size_t(start), std::size_t(selLength()), bytes);
        anchor_ = caret_ = start + qint64(bytes.size());
    }

    // The anchor is the fixed end and the caret is the end that moves, both as byte offsets;
    // clamped and whole-break steps keep them off the middle of a CR LF.
    std::string text_;
    qint64 anchor_ = 0;
    qint64 caret_ = 0;
};

class MemoModelTest : public MemoTest {
protected:
    // Short runs of bytes rich in line breaks of every kind.
    std::string randomBytes(int maxPieces)
    {
        // CR LF appears twice so that it comes up more often; a lone "\n" and a lone "\r" check
        // how withCrLf handles them.
        static const char* const pieces[] = {"a",    "b",  "\xE5", " ",   "\r\n",
                                             "\r\n", "\n", "\r",   "\x81"};
        std::string bytes;
        // Between zero and maxPieces pieces, so the result can be empty.
        for (int n = pick(0, maxPieces); n > 0; --n)
            bytes += pieces[pick(0, int(std::size(pieces)) - 1)];
        return bytes;
    }
    // Both bounds are included; every draw comes from the seeded rng.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

    // One random step on both the edit area and the model; returns what it did.
    std::string step()
    {
        // The length is the model's, which is the same as the memo's as long as the two agree.
        const qint64 length = qint64(model.text().size());
        std::ostringstream did;
        // Fourteen outcomes: setSelStart, Left and Right each take two of them, so the caret moves
        // often.
        switch (pick(0, 13)) {
        case 0: {
            // About one time in four on text of at most 300 bytes, the same text is set again,
            // which exercises the early return in setText.
            const bool same = length <= 300 && pick(0, 3) == 0;
            const std::string bytes = same ? model.text() : randomBytes(12);
            did << "setText " << escaped(bytes);
            memo.setText(bytes);
            model.setText(bytes);
            break;
        }
        case 1:
        case 2: {
            // Offsets of up to two past either end check clamping.
            const qint64 offset = pick(-2, int(length) + 2);
            did << "setSelStart " << offset;
            memo.setSelStart(offset);
            model.setSelStart(offset);
            break;
        }
        case 3: {
            // The count can reach two bytes past the end of the text.
            const qint64 count = pick(0, int(length - model.selStart()) + 2);
            did << "setSelLength " << count;
            memo.setSelLength(count);
            model.setSelLength(count);
            break;
        }
        case 4: {
            const std::string bytes = randomBytes(4);
            did << "setSelText " << escaped(bytes);
            memo.setSelText(bytes);
            model.setSelText(bytes);
            break;
        }
        case 5: {
            const char letter = char('a' + pick(0, 2));
            did << "type " << letter;
            QTest::keyClick(&edit(), letter);
            model.type(std::string(1, letter));
            break;
        }
        case 6:
            did << "type \\xE5";
            typeCharacter(QStringLiteral("\u00E5"), Qt::Key_Aring);
            model.type("\xE5");
            break;
        case 7:
            did << "Enter";
            press(Qt::Key_Return);
            // Enter goes into the model as CR LF.
            model.type("\r\n");
            break;
        case 8:
            did << "Backspace";
            press(Qt::Key_Backspace);
            model.backspace();
            break;
        case 9:
            did << "Delete";
            press(Qt::Key_Delete);
            model.del();
            break;
        case 10:
        case 11: {
            const bool extend = pick(0, 1) == 1;
            did << (extend ? "Shift+" : "") << "Left";
            press(Qt::Key_Left, extend ? Qt::ShiftModifier : Qt::NoModifier);
            model.left(extend);
            break;
        }
        default: {
            const bool extend = pick(0, 1) == 1;
            did << (extend ? "Shift+" : "") << "Right";
            press(Qt::Key_Right, extend ? Qt::ShiftModifier : Qt::NoModifier);
            model.right(extend);
            break;
        }
        }
        return did.str();
    }

    // Bytes below 0x20 and from 0x7F up are written as lowercase hex, so \xE5 prints as \xe5.
    static std::string escaped(const std::string& bytes)
    {
        std::ostringstream out;
        out << '"';
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            if (c == '\r')
                out << "\\r";
            else if (c == '\n')
                out << "\\n";
            else if (b < 0x20 || b >= 0x7F)
                out << "\\x" << std::hex << int(b) << std::dec;
            else
                out << c;
        }
        return out.str() + '"';
    }

    // A fixed seed makes every run the same, so a failing step comes back at the same point.
    std::mt19937 rng{20240611};
    MemoModel model;
};

TEST_F(MemoModelTest, AgreesWithAByteStringModelThroughALongRandomRun)
{
    // Only the last 12 steps are kept for the failure message.
    std::deque<std::string> recent; // the steps leading up to a mismatch
    for (int i = 0; i < 6000; ++i) {
        recent.push_back(std::to_string(i) + ": " + step());
        if (recent.size() > 12)
            recent.pop_front();
        // byteLength is checked too, so it has to agree with the size of Text.
        const bool agrees = memo.Text() == model.text() && memo.SelStart() == model.selStart() &&
                            memo.SelLength() == model.selLength() &&
                            memo.byteLength() == qint64(model.text().size());
        if (!agrees) {
            std::string steps;
            for (const std::string& s : recent)
                steps += s + "\n";
            ADD_FAILURE() << "after\n"
                          << steps << "memo  " << escaped(memo.Text().str()) << " at " << memo.SelStart()
                          << "+" << memo.SelLength() << "\nmodel " << escaped(model.text())
                          << " at " << model.selStart() << "+" << model.selLength();
            // The run stops at the first mismatch, because the two drift further apart after it.
            return;
        }
    }
}

} // namespace
