// Work that takes long, through the real main window: a load from a slow FIFO shows its
// progress window after about half a second, with the windows painted and the pointer busy,
// and Esc or "Avbryt" stops it with everything as it was and no box; a save can be stopped
// while it writes its new file, and not once it writes in place; a long Find Next shows the
// busy pointer. A save to a disk cannot be slowed, so those tests let the window show at once.
#include "Fifos.h"
#include "RobustWindow.h"

#include "FileBytes.h"
#include "PageOf.h"
#include "LongWork.h"
#include "edit/Editor.h"
#include "qt/FindDialogWidget.h"
#include "qt/ProgressWindow.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr std::size_t megabyte = 1 << 20;

// What the progress window showed when the test looked at it.
struct SeenProgress {
    QString caption, action, button, note;
    int minimum = -1, maximum = -1;
    bool stopEnabled = false;
    bool stopTakesKeyboardFocus = false;
    bool noteShown = false;
    std::optional<Qt::CursorShape> pointer;
    bool modal = false;
    // What a screen reader finds.
    QAccessible::Role barRole = QAccessible::NoRole;
    bool barHasValue = false;
    bool painted = false; // the main window, while the window was shown
};

SeenProgress look(ProgressWindow& window)
{
    SeenProgress seen{window.windowTitle(),
                      window.findChildren<QLabel*>().value(0)->text(),
                      window.stopButton()->text(),
                      window.note()->text(),
                      window.bar()->minimum(),
                      window.bar()->maximum(),
                      window.stopButton()->isEnabled(),
                      (window.stopButton()->focusPolicy() & Qt::TabFocus) != 0,
                      !window.note()->isHidden(),
                      {},
                      window.windowModality() == Qt::ApplicationModal};
    if (const QCursor* cursor = QApplication::overrideCursor())
        seen.pointer = cursor->shape();
    if (QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(window.bar())) {
        seen.barRole = bar->role();
        seen.barHasValue = bar->valueInterface() != nullptr;
    }
    return seen;
}

// Runs the answer on the progress window the moment it is shown.
class WhenProgressShows : public QObject {
public:
    explicit WhenProgressShows(std::function<void(ProgressWindow&)> answer)
        : answer_(std::move(answer))
    {
        qApp->installEventFilter(this);
    }
    ~WhenProgressShows() override { qApp->removeEventFilter(this); }
    bool shown() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !shown_)
            if (auto* window = qobject_cast<ProgressWindow*>(watched)) {
                shown_ = true;
                answer_(*window);
            }
        return false;
    }

private:
    std::function<void(ProgressWindow&)> answer_;
    bool shown_ = false;
};

// Paint events that reach a widget while some long work runs, and the pointer then.
class PaintsDuringWork : public QObject {
public:
    PaintsDuringWork() { qApp->installEventFilter(this); }
    ~PaintsDuringWork() override { qApp->removeEventFilter(this); }
    int count() const { return count_; }
    std::optional<Qt::CursorShape> pointer() const { return pointer_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && LongWork::running()) {
            ++count_;
            if (const QCursor* cursor = QApplication::overrideCursor())
                pointer_ = cursor->shape();
        }
        return false;
    }

private:
    int count_ = 0;
    std::optional<Qt::CursorShape> pointer_;
};

class SlowWork : public RobustWindow {
protected:
    skrivia::edit::Editor& editor() { return Form1->Memo1->platform().editor(); }

    // The document, its caret and selection and its undo history as they were.
    void expectUntouched(std::size_t steps)
    {
        expectDocumentKept();
        EXPECT_EQ(Form1->Memo1->SelLength(), 0);
        EXPECT_EQ(editor().history().stepCount(), steps);
        EXPECT_TRUE(editor().history().canUndo());
        EXPECT_FALSE(editor().history().canRedo());
    }

    // Nothing is left of the work: no window, the plain pointer, the edit area taking input.
    static void expectWorkGone()
    {
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(windowOf(*Form1).findChildren<ProgressWindow*>().isEmpty());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(LongWork::running());
    }
};

using LongLoad = SlowWork;
using LongSave = SlowWork;
using LongFind = SlowWork;

// 64 KB every 20 ms: some 3 MB a second, for five seconds unless the load stops first.
TEST_F(LongLoad, ASlowSourceShowsItsProgressAndEscOrAvbrytStopsIt)
{
    const struct {
        const char* how;
        std::function<void(ProgressWindow&)> stop;
    } ways[] = {
        {"Esc", [](ProgressWindow& window) { QTest::keyClick(&window, Qt::Key_Escape); }},
        {"Avbryt",
         [](ProgressWindow& window) { QTest::mouseClick(window.stopButton(), Qt::LeftButton); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        const QString fifo = path(QStringLiteral("slow-%1.txt").arg(way.how));
        ASSERT_TRUE(makeFifo(fifo));
        const std::size_t steps = editor().history().stepCount();
        PacedWriter writer(fifo, paragraphsOf(64 * 1024), 20ms, 250);
        ASSERT_TRUE(writer.running());

        SeenProgress seen;
        PaintsDuringWork paints;
        const auto begun = std::chrono::steady_clock::now();
        std::chrono::steady_clock::duration shownAfter{};
        auto answered = answerNextModal<ProgressWindow>([&](ProgressWindow& window) {
            shownAfter = std::chrono::steady_clock::now() - begun;
            seen = look(window);
            editArea()->update(); // the main window is painted while the load runs
            seen.painted = QTest::qWaitFor([&] { return paints.count() > 0; }, 2000);
            way.stop(window);
        });
        const Outcome outcome = run("ppna1", fifo);
        writer.stop();

        ASSERT_TRUE(outcome.chosen);
        ASSERT_TRUE(*answered);
        EXPECT_GE(shownAfter, 400ms); // not before the load had run for about half a second
        EXPECT_EQ(textsOf(outcome), QStringList()); // the user asked for it: no box
        expectUntouched(steps);
        expectWorkGone();
        EXPECT_GT(writer.written(), 64 * 1024u); // it had been reading

        EXPECT_EQ(seen.caption, QStringLiteral("Öppna"));
        EXPECT_EQ(seen.action, QStringLiteral("Öppnar slow-%1.txt").arg(way.how));
        EXPECT_EQ(seen.button, QStringLiteral("Avbryt"));
        EXPECT_TRUE(seen.stopEnabled);
        EXPECT_TRUE(seen.stopTakesKeyboardFocus);
        EXPECT_FALSE(seen.noteShown);
        EXPECT_TRUE(seen.modal);
        // A FIFO says no size: the bar moves without a value.
        EXPECT_EQ(seen.minimum, 0);
        EXPECT_EQ(seen.maximum, 0);
        EXPECT_EQ(seen.pointer, Qt::BusyCursor);
        EXPECT_EQ(seen.barRole, QAccessible::ProgressBar);
        EXPECT_TRUE(seen.barHasValue);
        EXPECT_TRUE(seen.painted);
        EXPECT_EQ(paints.pointer(), Qt::BusyCursor);
    }
}

// Twenty pieces of 64 KB, 50 ms apart, then the end: about a second, all of it taken.
TEST_F(LongLoad, ASlowSourceThatEndsIsLoadedWholeAfterShowingItsProgress)
{
    const QString fifo = path("slow");
    ASSERT_TRUE(makeFifo(fifo));
    const std::string piece = paragraphsOf(64 * 1024);
    PacedWriter writer(fifo, piece, 50ms, 20);
    ASSERT_TRUE(writer.running());
    SeenProgress seen;
    auto answered =
        answerNextModal<ProgressWindow>([&](ProgressWindow& window) { seen = look(window); });
    const Outcome outcome = run("ppna1", fifo);
    writer.stop();
    ASSERT_TRUE(outcome.chosen);
    EXPECT_TRUE(*answered);
    EXPECT_EQ(textsOf(outcome), QStringList());
    std::string whole;
    for (int i = 0; i < 20; ++i)
        whole += piece;
    EXPECT_TRUE(Form1->Memo1->Text().equals(whole));
    EXPECT_EQ(Form1->Memo1->SelStart(), 0);
    EXPECT_EQ(seen.action, QStringLiteral("Öppnar slow"));
    expectWorkGone();
}

TEST_F(LongLoad, AQuickLoadShowsNothing)
{
    const QString file = path("quick.txt");
    writeBytes(file, paragraphsOf(4 * megabyte));
    auto shown = answerNextModal<ProgressWindow>([](ProgressWindow&) {});
    const Outcome outcome = run("ppna1", file);
    ASSERT_TRUE(outcome.chosen);
    EXPECT_EQ(textsOf(outcome), QStringList());
    EXPECT_TRUE(Form1->Memo1->Text().equals(paragraphsOf(4 * megabyte)));
    EXPECT_FALSE(*shown);
    expectWorkGone();
}

// Stopped while the new text goes to the file beside it: that file is removed, the old one is
// as it was, and the document with it.
TEST_F(LongSave, StoppedWhileItWritesItsNewFileLeavesTheOldOneWhole)
{
    const QString target = path("page.htm");
    writeBytes(target, "the old text");
    Form1->Memo1->setText(paragraphsOf(40 * megabyte));
    const LongWork::ShowAfter atOnce(0ms);
    SeenProgress seen;
    WhenProgressShows stopping([&](ProgressWindow& window) {
        seen = look(window);
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    const Outcome outcome = run("Spara1", target);
    ASSERT_TRUE(outcome.chosen);
    ASSERT_TRUE(stopping.shown());
    EXPECT_EQ(textsOf(outcome), QStringList());
    EXPECT_EQ(readBytes(target), "the old text");
    EXPECT_EQ(listingOf(folder()), outcome.atCommand); // no new file left beside it
    EXPECT_TRUE(Form1->Memo1->Text().equals(paragraphsOf(40 * megabyte)));
    expectWorkGone();
    EXPECT_EQ(seen.caption, QStringLiteral("Spara"));
    EXPECT_EQ(seen.action, QStringLiteral("Sparar page.htm"));
    EXPECT_TRUE(seen.stopEnabled);
    EXPECT_EQ(seen.minimum, 0);
    EXPECT_EQ(seen.maximum, 100); // the size is known
}

// A file with a second name is written in place: stopping half-way would damage it, so the
// button is disabled, the window says that waiting loses nothing, and Esc does nothing.
TEST_F(LongSave, AFileWrittenInPlaceCannotBeStoppedAndIsSavedWhole)
{
    const QString target = path("page.htm");
    const QString otherName = path("link.htm");
    writeBytes(target, "the old text");
    ASSERT_EQ(::link(nativeOf(target).c_str(), nativeOf(otherName).c_str()), 0);
    const std::string text = paragraphsOf(40 * megabyte);
    Form1->Memo1->setText(text);
    const LongWork::ShowAfter atOnce(0ms);
    SeenProgress seen;
    WhenProgressShows stopping([&](ProgressWindow& window) {
        seen = look(window);
        QTest::keyClick(&window, Qt::Key_Escape);
        QTest::mouseClick(window.stopButton(), Qt::LeftButton);
    });
    const Outcome outcome = run("Spara1", target);
    ASSERT_TRUE(outcome.chosen);
    ASSERT_TRUE(stopping.shown());
    EXPECT_EQ(textsOf(outcome), QStringList());
    EXPECT_TRUE(readBytes(target) == text);
    EXPECT_TRUE(readBytes(otherName) == text);
    expectWorkGone();
    EXPECT_FALSE(seen.stopEnabled);
    EXPECT_TRUE(seen.noteShown);
    EXPECT_TRUE(seen.note.contains(QStringLiteral("Inget går förlorat om du väntar")));
}

TEST_F(LongFind, FindNextPastItsTimeShowsTheBusyPointerAndPaints)
{
    Form1->Memo1->setText(std::string(130 * megabyte, 'a'));
    actionOf(*Form1->component<TMenuItem>("Skord1")).trigger();
    FindDialogWidget& find = dialogOf(*Form1->FindDialog1);
    find.findWhat()->setText(QStringLiteral("b"));
    const LongWork::ShowAfter atOnce(0ms);
    PaintsDuringWork paints;
    ErrorBoxes boxes;
    editArea()->update();
    QTest::mouseClick(find.findNext(), Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("b not found")});
    EXPECT_GT(paints.count(), 0);
    EXPECT_EQ(paints.pointer(), Qt::WaitCursor);
    EXPECT_TRUE(windowOf(*Form1).findChildren<ProgressWindow*>().isEmpty()); // the pointer alone
    expectWorkGone();
}

} // namespace
