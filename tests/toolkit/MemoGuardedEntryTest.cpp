// Every way into the edit area reports a refused change in the error box and leaves the text as
// it was: nothing it raises reaches Qt's event loop, which would end the program and take the
// unsaved text with i
#include "ErrorBoxAnswer.h"
#include "MemoFixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>

#include <functional>
#include <memory>

namespace {

class MemoGuardedEntry : public MemoTest {
protected:
    void SetUp() override
    {
        memo.setCapacity(3);
        memo.setText("abc");
        memo.setSelStart(1);
        QApplication::clipboard()->setText(QStringLiteral("x"));
    }

    // The text of the error box that the action shows, answered with OK; empty when none came.
    QString errorShownBy(const std::function<void()>& action)
    {
        const auto shown = answerNextErrorBox(3000);
        action();
        return *shown;
    }

    void chooseFromMenu(const QString& english)
    {
        const auto menu = edit().createContextMenu();
        for (QAction* action : menu->actions()) {
            if (action->text().section(QLatin1Char('\t'), 0, 0) == english)
                return action->trigger();
        }
        ADD_FAILURE() << "no " << english.toStdString() << " in the menu";
    }
};

TEST_F(MemoGuardedEntry, EachWayInShowsTheErrorAndKeepsTheText)
{
    const struct {
        const char* name;
        std::function<void()> act;
    } ways[] = {
        {"a typed key", [this] { press(Qt::Key_X); }},
        {"Enter", [this] { press(Qt::Key_Return); }},
        {"Ctrl+V", [this] { press(Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [this] { press(Qt::Key_Insert, Qt::ShiftModifier); }},
        {"an input method's commit",
         [this] {
             QInputMethodEvent event;
             event.setCommitString(QStringLiteral("x"));
             QApplication::sendEvent(&edit(), &event);
         }},
        {"a drop",
         [this] {
             QMimeData dropped;
             dropped.setText(QStringLiteral("x"));
             QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton,
                                   Qt::NoModifier);
             QApplication::sendEvent(&edit(), &enter);
             QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton,
                             Qt::NoModifier);
             QApplication::sendEvent(&edit(), &drop);
         }},
        {"the right-click menu's Paste", [this] { chooseFromMenu(QStringLiteral("&Paste")); }},
        {"a screen reader's insertText",
         [this] {
             QAccessible::queryAccessibleInterface(&edit())->editableTextInterface()->insertText(
                 1, QStringLiteral("x"));
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        SetUp();
        const std::size_t steps = edit().editor().history().stepCount();
        EXPECT_EQ(errorShownBy([&] { way.act(); }), QStringLiteral("Text exceeds memo capacity."));
        EXPECT_EQ(memo.Text(), "abc");
        EXPECT_EQ(edit().editor().history().stepCount(), steps)
            << "a refused change leaves no step";
        edit().editor().check();
    }
}

} // namespace
