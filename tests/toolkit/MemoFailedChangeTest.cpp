// A change that the memory cannot take does not happen at all: a load, a paste, a key typed over
// a large selection, undo and redo that fail for memory each show the error box and leave the
// text, the caret, the undo history and what a screen reader reads exactly as they were; and the
// edit area goes on working.
#include "AddressSpaceLimit.h"
#include "ErrorBoxAnswer.h"
#include "FileBytes.h"
#include "MemoFixture.h"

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

// Long lines, so that the text's size is its bytes rather than its line index.
std::string pageOf(std::size_t bytes, char letter)
{
    std::string line(998, letter);
    line += "\r\n";
    std::string page;
    page.reserve(bytes + line.size());
    while (page.size() < bytes)
        page += line;
    return page;
}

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
    QString failureOf(const std::function<void()>& command)
    {
        const auto shown = answerNextErrorBox();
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
        {"a key typed over a large selection", [this] { press(Qt::Key_A, Qt::ControlModifier); },
         [this] { press(Qt::Key_X); }},
        {"a paste of a large text",
         [&large] {
             QApplication::clipboard()->setText(
                 QString::fromLatin1(large.substr(0, 20 * megabyte)));
         },
         [this] { press(Qt::Key_V, Qt::ControlModifier); }},
        {"undo of a large replacement", [this, &large] { memo.setText(pageOf(large.size(), 'b')); },
         [this] { press(Qt::Key_Z, Qt::ControlModifier); }},
        {"redo of a large replacement",
         [this, &large] {
             memo.setText(pageOf(large.size(), 'b'));
             press(Qt::Key_Z, Qt::ControlModifier);
         },
         [this] { press(Qt::Key_Y, Qt::ControlModifier); }},
        {"a load over a large text", [] {},
         [this] { dispatchGuarded([&] { memo.LoadFromFile(nativePath(pathOf("small.txt"))); }); }},
    };
    writeBytes(pathOf("small.txt"), "small\r\nfile");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        memo.setText("");
        memo.setText(large);
        memo.setSelStart(1000);
        c.before();
        const Seen was = seen();

        EXPECT_EQ(failureOf([&] { c.command(); }), QStringLiteral("Text exceeds memo capacity."));
        const Seen now = seen();
        EXPECT_TRUE(now.text == was.text) << "the text changed";
        EXPECT_EQ(now.selection, was.selection);
        EXPECT_EQ(now.steps, was.steps);
        EXPECT_EQ(now.canUndo, was.canUndo);
        EXPECT_EQ(now.canRedo, was.canRedo);
        EXPECT_EQ(now.characters, was.characters);
        EXPECT_EQ(now.firstCharacters, was.firstCharacters);
        edit().editor().check();

        // With the memory back, the edit area takes keys and its history is whole.
        memo.setSelStart(0);
        press(Qt::Key_Q);
        EXPECT_EQ(memo.Text()[0], 'q');
        press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(memo.Text().str() == was.text) << "the undo history lost its steps";
        edit().editor().check();
    }
}

} // namespace
