// What a screen reader hears from the edit area, at the accessibility bridge: each action and
// the events it gives, whatever gave the action (a key, the mouse, Find, the program, undo).
// The caret and the selection are told from the edit core's notice, so that a Find's selection
// is heard as a typed key is.
#include "MemoFixture.h"
#include "MemoSearch.h"
#include "PositionPrinters.h"
#include "qt/AccessibilityListening.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QTest>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// One event as a tool gets it: its kind, the character offsets it names and the text it
// carries.
struct Heard {
    Heard(QAccessible::Event kind, int first, int second = -1, QString text = {})
        : kind(kind), first(first), second(second), text(std::move(text))
    {
    }

    QAccessible::Event kind;
    int first;  // the caret, the change's place, or the selection's start
    int second; // the selection's end
    QString text;
    bool operator==(const Heard&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Heard& h)
{
    return out << "{0x" << std::hex << int(h.kind) << std::dec << ", " << h.first << ", "
               << h.second << ", \"" << h.text.toStdString() << "\"}";
}

std::vector<Heard> heard;

void record(QAccessibleEvent* event)
{
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* insert = static_cast<QAccessibleTextInsertEvent*>(event);
        heard.push_back({event->type(), insert->changePosition(), -1, insert->textInserted()});
        break;
    }
    case QAccessible::TextRemoved: {
        const auto* remove = static_cast<QAccessibleTextRemoveEvent*>(event);
        heard.push_back({event->type(), remove->changePosition(), -1, remove->textRemoved()});
        break;
    }
    case QAccessible::TextUpdated: {
        const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
        heard.push_back({event->type(), update->changePosition(), -1, update->textInserted()});
        break;
    }
    case QAccessible::TextCaretMoved:
        heard.push_back(
            {event->type(), static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition()});
        break;
    case QAccessible::TextSelectionChanged: {
        const auto* selected = static_cast<QAccessibleTextSelectionEvent*>(event);
        heard.push_back({event->type(), selected->selectionStart(), selected->selectionEnd()});
        break;
    }
    default:
        break; // focus, state and the rest: not the text's
    }
}

class MemoAccessibleEvents : public MemoTest {
protected:
    void SetUp() override
    {
        edit().setFocus();
        recordAccessibilityEventsIn(&record);
        heard.clear();
    }
    void TearDown() override
    {
        recordAccessibilityEventsIn(nullptr);
    }

    // Find Next as the main window's handler does it: the match found, then selected through
    // SelStart and SelLength.
    void findNext(const char* word)
    {
        const auto found = findInMemo(memo, Utf8Text(word), false, memo.SelStart() + memo.SelLength());
        ASSERT_TRUE(found.has_value());
        memo.setSelStart(found->start);
        memo.setSelLength(found->length);
    }
};

constexpr auto inserted = QAccessible::TextInserted;
constexpr auto removed = QAccessible::TextRemoved;
constexpr auto updated = QAccessible::TextUpdated;
constexpr auto moved = QAccessible::TextCaretMoved;
constexpr auto selected = QAccessible::TextSelectionChanged;

// "ett två\r\ntre fyra fem": characters e t t _ t v å \n t r e ..., "fem" at 17 (the bytes at
// 18), the text's end at 20 (21 bytes).
TEST_F(MemoAccessibleEvents, EachActionIsHeardWithItsCharacters)
{
    const struct {
        const char* name;
        std::function<void()> act;
        std::vector<Heard> heard;
    } cases[] = {
        {"a typed character",
         [this] { typeCharacter(QStringLiteral("x"), Qt::Key_X); },
         {{inserted, 0, -1, QStringLiteral("x")}, {moved, 1}}},
        {"Backspace after it",
         [this] {
             typeCharacter(QStringLiteral("x"), Qt::Key_X);
             heard.clear();
             press(Qt::Key_Backspace);
         },
         {{removed, 0, -1, QStringLiteral("x")}, {moved, 0}}},
        {"Ctrl+End", [this] { press(Qt::Key_End, Qt::ControlModifier); }, {{moved, 20}}},
        {"Shift+Right",
         [this] { press(Qt::Key_Right, Qt::ShiftModifier); },
         {{moved, 1}, {selected, 0, 1}}},
        {"Find Next selecting fem, on the second line",
         [this] { findNext("fem"); },
         {{moved, 17}, {moved, 20}, {selected, 17, 20}}},
        {"a selection set by the program, and then cleared by it",
         [this] {
             memo.setSelStart(4);
             memo.setSelLength(3);
             memo.setSelStart(0);
         },
         {{moved, 4}, {moved, 7}, {selected, 4, 7}, {moved, 0}, {selected, 0, 0}}},
        {"the program's SelText at the line break",
         [this] {
             memo.setSelStart(7);
             heard.clear();
             memo.setSelText("!");
         },
         {{inserted, 7, -1, QStringLiteral("!")}, {moved, 8}}},
        {"undo of a typed character",
         [this] {
             typeCharacter(QStringLiteral("x"), Qt::Key_X);
             heard.clear();
             press(Qt::Key_Z, Qt::ControlModifier);
         },
         {{removed, 0, -1, QStringLiteral("x")}, {moved, 0}}},
        {"a click on the second line",
         [this] {
             const QRect r = edit().characterRect(skrivia::edit::ByteOffset(13));
             QTest::mouseClick(&edit(), Qt::LeftButton, Qt::NoModifier,
                               QPoint(r.left() + 1, r.center().y()));
         },
         {{moved, 12}}},
        {"the whole text replaced by the program",
         [this] {
             memo.setSelStart(3);
             heard.clear();
             memo.setText("ny");
         },
         {{updated, 0, -1, QStringLiteral("ny")}, {moved, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        memo.setText("ett tv\xE5\r\ntre fyra fem");
        memo.setSelStart(0);
        heard.clear();
        c.act();
        EXPECT_EQ(heard, c.heard);
    }
}

// The fault this mends: the selection was told only after a command of the edit area's own, so
// after Find Next nothing at all was heard from it.
TEST_F(MemoAccessibleEvents, FindsSelectionIsHeardThoughNoKeyMovedIt)
{
    memo.setText("ett tv\xE5\r\ntre fyra fem fem");
    memo.setSelStart(0);
    findNext("fem");
    heard.clear();
    findNext("fem");
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), (Heard{selected, 21, 24}));
}

} // namespace
