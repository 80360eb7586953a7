// A change that the memory cannot take does not happen at all: a load, a paste, a key typed over
// a large selection, undo and redo that fail for memory each show the error box and leave the
// text, the caret, the undo history and what a screen reader reads exactly as they were; and the
// edit area goes on working.
#include "AddressSpaceLimit.h"
#include "ErrorBoxAnswer.h"
#include "FileBytes.h"
#include "MemoFixture.h"
#include "MemoryGroup.h"
#include "PageOf.h"
#include "PositionPrinters.h"

#include "Dispatch.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>

namespace {

constexpr std::size_t megabyte = std::size_t(1) << 20;
// What the process may map beyond what it holds once a command starts: enough for the command's
// small allocations and the error box, too little for another copy of the tex
constexpr std::size_t headroom = 24 * megabyte;

// Everything a user or a screen reader can tell of the edit area's state.
struct Seen {
    std::string text;
    skrivia::edit::Selection selection;
    std::size_t steps = 0;
    bool canUndo = false;
    bool canRedo = false;
    int characters = 0;
    QString firstCharacters;
};

class MemoFailedChange : public MemoTest {
protected:
    void SetUp() override
    {
        if (!AddressSpaceLimit::available())
            GTEST_SKIP() << "no address-space limit under this build";
        AddressSpaceLimit::mapLargeAllocationsApart();
        ASSERT_TRUE(dir.isValid());
    }

    Seen seen()
    {
        QAccessibleTextInterface& read =
            *QAccessible::queryAccessibleInterface(&edit())->textInterface();
        const auto& editor = edit().editor();
        return {memo.Text().str(), editor.selection(), editor.history().stepCount(),
                editor.canUndo(),  editor.canRedo(),   read.characterCount(),
                read.text(0, 64)};
    }

    // Runs the command with only the headroom left, as the program runs a command: through the
    // edit area's own entry or a handler's dispatch; gives the error box's tex
    QString failureOf(const std::function<void()>& command, int boxWithinMs = 5000)
    {
        const auto shown = answerNextErrorBox(boxWithinMs);
        {
            const AddressSpaceLimit limit(headroom);
            EXPECT_TRUE(limit.inForce());
            command();
        }
        QTest::qWait(20); // a box that came only after the limit ended is answered too
        return *shown;
    }

    QString pathOf(const char* name) const { return dir.filePath(QLatin1String(name)); }

    QTemporaryDir dir;
};

TEST_F(MemoFailedChange, ACommandWithoutMemoryChangesNothingAndTheEditAreaGoesOn)
{
    const std::string large = pageOf(48 * megabyte, 'a');
    const struct {
        const char* name;
        std::function<void()> before; // the state the command meets
        std::function<void()> command;
    } cases[] = {
        // All but the last byte: the bytes replaced are copied into the undo record.
        {"a key typed over a large selection",
         [this] {
             press(Qt::Key_A, Qt::ControlModifier);
             press(Qt::Key_Left, Qt::ShiftModifier);
         },
         [this] { press(Qt::Key_X); }},
        {"a paste of a large text",
         [&large] {
             QApplication::clipboard()->setText(
                 QString::fromLatin1(large.substr(0, 20 * megabyte)));
         },
         [this] { press(Qt::Key_V, Qt::ControlModifier); }},
        {"Ctrl+C of the whole text", [this] { press(Qt::Key_A, Qt::ControlModifier); },
         [this] { press(Qt::Key_C, Qt::ControlModifier); }},
        {"Ctrl+X of the whole text", [this] { press(Qt::Key_A, Qt::ControlModifier); },
         [this] { press(Qt::Key_X, Qt::ControlModifier); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        memo.setText("");
        memo.setText(large);
        memo.setSelStart(1000);
        QApplication::clipboard()->setText(QStringLiteral("kept"));
        c.before();
        const Seen was = seen();
        const QString offered = QApplication::clipboard()->text();

        EXPECT_EQ(failureOf([&] { c.command(); }), QStringLiteral("Text exceeds memo capacity."));
        const Seen now = seen();
        EXPECT_TRUE(now.text == was.text) << "the text changed";
        EXPECT_EQ(now.selection, was.selection);
        EXPECT_EQ(now.steps, was.steps);
        EXPECT_EQ(now.canUndo, was.canUndo);
        EXPECT_EQ(now.canRedo, was.canRedo);
        EXPECT_EQ(now.characters, was.characters);
        EXPECT_EQ(now.firstCharacters, was.firstCharacters);
        EXPECT_EQ(QApplication::clipboard()->text().size(), offered.size()) << "the clipboard changed";
        edit().editor().check();

        // With the memory back, the edit area takes keys and its history is whole.
        memo.setSelStart(0);
        press(Qt::Key_Q);
        EXPECT_EQ(memo.Text()[skrivia::edit::ByteOffset()], 'q');
        press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(memo.Text().str() == was.text) << "the undo history lost its steps";
        edit().editor().check();
    }
}

// A command that replaces the whole text moves the old text into its undo step as it lies, and
// undo and redo trade the two texts: none of them needs the memory for a copy of the text.
TEST_F(MemoFailedChange, ACommandOverTheWholeTextNeedsNoCopyOfIt)
{
    const std::string large = pageOf(48 * megabyte, 'a');
    const std::string other = pageOf(large.size(), 'b');
    writeBytes(pathOf("small.txt"), "small\r\nfile");
    const struct {
        const char* name;
        std::function<void()> before;
        std::function<void()> command;
        std::string after;
    } cases[] = {
        {"Ny", [] {}, [this] { memo.setText(""); }, ""},
        {"Ctrl+H", [] {}, [this] { memo.setText("<html>"); }, "<html>"},
        {"a key typed over the whole text", [this] { press(Qt::Key_A, Qt::ControlModifier); },
         [this] {
             press(Qt::Key_X);
             press(Qt::Key_Y);
         },
         "xy"},
        {"Delete of the whole text", [this] { press(Qt::Key_A, Qt::ControlModifier); },
         [this] { press(Qt::Key_Delete); }, ""},
        {"an open over a large text", [] {},
         [this] { dispatchGuarded([&] { memo.LoadFromFile(nativePath(pathOf("small.txt"))); }); },
         "small\r\nfile"},
        {"undo of a large replacement", [this, &other] { memo.setText(other); },
         [this] { press(Qt::Key_Z, Qt::ControlModifier); }, large},
        {"redo of a large replacement",
         [this, &other] {
             memo.setText(other);
             press(Qt::Key_Z, Qt::ControlModifier);
         },
         [this] { press(Qt::Key_Y, Qt::ControlModifier); }, other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        memo.setText("");
        memo.setText(large);
        c.before();
        const std::string was = memo.Text().str();

        EXPECT_EQ(failureOf([&] { c.command(); }, 200), QString());
        QTest::qWait(200); // none came: the answer ends before the next case
        EXPECT_TRUE(memo.Text() == c.after) << "the command did not happen";
        edit().editor().check();
        // And it is taken back as one step, the text as it was: redo takes back an undo.
        press(c.after == large ? Qt::Key_Y : Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(memo.Text().str() == was) << "the text did not come back";
        edit().editor().check();
    }
}

// In a memory group no allocation fails: beyond the limit the kernel ends the program. So here,
// in a group too small for a second copy of the text, a command over the whole text must make
// no copy of it, and a copy that must be made (the clipboard's) is weighed and refused with the
// box; either would otherwise end the test.
TEST(MemoInAMemoryGroup, TheWholeTextIsReplacedAndUndoneWithoutACopyAndACopyIsWeighed)
{
    const std::string page = pageOf(40 * megabyte, 'g');
    TForm form{"TForm", EmbeddedForm{}};
    TMemo memo{form};
    form.platform().window().show();
    MemoWidget& edit = memo.platform().edit();
    const auto press = [&edit](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&edit, key, modifiers);
    };
    memo.setText(page); // its memory is the old group's: the new one takes what comes after
    // Too small for a copy of the text, which would end the test.
    const MemoryGroup group(32 * megabyte);
    if (!group.unavailable().empty())
        GTEST_SKIP() << group.unavailable();

    const struct {
        const char* name;
        std::function<void()> command;
        std::size_t length; // after it
    } commands[] = {
        {"Ny", [&] { memo.setText(""); }, 0},
        {"Ctrl+Z of it", [&] { press(Qt::Key_Z, Qt::ControlModifier); }, page.size()},
        {"Ctrl+Y of it", [&] { press(Qt::Key_Y, Qt::ControlModifier); }, 0},
        {"Ctrl+Z again", [&] { press(Qt::Key_Z, Qt::ControlModifier); }, page.size()},
        {"Ctrl+H", [&] { memo.setText("<html></html>"); }, 13},
        {"Ctrl+Z of it", [&] { press(Qt::Key_Z, Qt::ControlModifier); }, page.size()},
        {"Ctrl+A and a letter",
         [&] {
             press(Qt::Key_A, Qt::ControlModifier);
             press(Qt::Key_Q);
         },
         1},
        {"Ctrl+Z of it", [&] { press(Qt::Key_Z, Qt::ControlModifier); }, page.size()},
        {"Ctrl+A, Delete",
         [&] {
             press(Qt::Key_A, Qt::ControlModifier);
             press(Qt::Key_Delete);
         },
         0},
        {"Ctrl+Z of it", [&] { press(Qt::Key_Z, Qt::ControlModifier); }, page.size()},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        const auto shown = answerNextErrorBox(200);
        c.command();
        QTest::qWait(250);
        EXPECT_TRUE(shown->isEmpty()) << shown->toStdString();
        EXPECT_EQ(memo.byteLength(), std::int64_t(c.length));
    }
    EXPECT_TRUE(memo.Text() == page);

    QApplication::clipboard()->setText(QStringLiteral("kept"));
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&edit);
    ASSERT_NE(reader, nullptr);
    // The bridge puts its own part of a reader's cut on the clipboard whatever happens: what
    // is there then is nothing, rather than text that the edit area does not hold.
    const struct {
        const char* name;
        std::function<void()> copy;
        QString clipboardAfter;
    } copies[] = {
        {"Ctrl+C of all", [&] { press(Qt::Key_C, Qt::ControlModifier); }, u"kept"_qs},
        {"Ctrl+X of all", [&] { press(Qt::Key_X, Qt::ControlModifier); }, u"kept"_qs},
        {"a screen reader's cut of all, as Qt's bridge runs it",
         [&] {
             const int all = reader->textInterface()->characterCount();
             const QString given = reader->textInterface()->text(0, all);
             reader->editableTextInterface()->deleteText(0, all);
             QApplication::clipboard()->setText(given);
         },
         QString()},
    };
    for (const auto& c : copies) {
        SCOPED_TRACE(c.name);
        press(Qt::Key_A, Qt::ControlModifier);
        const auto shown = answerNextErrorBox(3000);
        c.copy();
        QTest::qWait(20);
        EXPECT_EQ(*shown, QStringLiteral("Text exceeds memo capacity."));
        EXPECT_EQ(QApplication::clipboard()->text(), c.clipboardAfter);
        EXPECT_TRUE(memo.Text() == page);
    }
}

} // namespace
