// Pastes from another program on a real X server (Xvfb, Qt's xcb platform), which owns the
// clipboard or the primary selection (skrivia_selection_owner): its text comes in exactly, in
// one property or in INCR pieces; a text larger than the memory allows (an injected figure)
// shows the error box, stops the transfer before the rest is sent, and leaves the text, the
// caret and the undo history as they were; an owner that never answers gives "Cannot open
// clipboard" after the time-out; and the edit area's own clipboard is pasted as before.
#include "ErrorBoxAnswer.h"
#include "MemoFixture.h"

#include "text/AvailableMemory.h"

#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QTemporaryDir>

#include <fstream>
#include <string>

namespace {

constexpr std::size_t MB = std::size_t(1) << 20;
// The memory available once loadRoom's spare is taken from it.
constexpr std::size_t machineWithRoom(std::size_t room)
{
    return room + 64 * MB;
}

class X11Paste : public MemoTest {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "an X server is needed (QT_QPA_PLATFORM=xcb)";
        ASSERT_TRUE(dir.isValid());
        edit().setFocus();
        memo.setText("kept");
        memo.setSelStart(4);
        typeCharacter(QStringLiteral("!"));
        ASSERT_EQ(memo.Text().str(), "kept!");
    }

    void TearDown() override
    {
        if (owner.state() != QProcess::NotRunning) {
            owner.kill();
            owner.waitForFinished();
        }
    }

    // Another program that owns the selection with text, sent in INCR pieces when longer.
    void offer(const std::string& text, std::size_t piece, const QStringList& more = {},
               const char* selection = "CLIPBOARD")
    {
        const QString path = dir.filePath(QStringLiteral("offered"));
        std::ofstream(path.toStdString(), std::ios::binary) << text;
        owner.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        owner.start(QString::fromLocal8Bit(qgetenv("SKRIVIA_SELECTION_OWNER")),
                    QStringList{QString::fromLatin1(selection), path, QString::number(piece)} +
                        more);
        ASSERT_TRUE(owner.waitForReadyRead(10000)) << "the owner did not start";
        ASSERT_EQ(owner.readLine().trimmed(), "owned");
        // Until Qt has heard that it lost the selection, it would still paste its own.
        QTRY_VERIFY(!QApplication::clipboard()->ownsClipboard() &&
                    !QApplication::clipboard()->ownsSelection());
    }

    // What the owner said of the transfer: "done BYTES" or "abandoned BYTES".
    QByteArray ownerSays()
    {
        for (int waited = 0; !owner.canReadLine() && waited < 10000; waited += 10)
            QTest::qWait(10);
        return owner.readLine().trimmed();
    }

    void pasteFailsWith(const QString& message)
    {
        const auto shown = answerNextErrorBox(15000);
        press(Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(*shown, message, 15000);
        EXPECT_EQ(memo.Text().str(), "kept!");
        EXPECT_EQ(memo.SelStart(), 5);
        press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(memo.Text().str(), "kept") << "the undo history lost its step";
    }

    QTemporaryDir dir;
    QProcess owner;
};

TEST_F(X11Paste, AnotherProgramsTextComesInExactly)
{
    std::string text = "r\xC3\xA4ksm\xC3\xB6rg\xC3\xA5s \xE2\x82\xAC\n";
    std::string bytes = "r\xE4ksm\xF6rg\xE5s \x80\r\n";
    const struct {
        const char* name;
        int copies;
        std::size_t piece;
        Qt::Key key;
        Qt::KeyboardModifier modifier;
    } cases[] = {
        {"a small text in one property", 1, 1 << 20, Qt::Key_V, Qt::ControlModifier},
        {"3 MB in INCR pieces of 64 KB, characters cut between them", 3 * (1 << 20) / 20, 65536,
         Qt::Key_V, Qt::ControlModifier},
        {"Shift+Insert", 1, 1 << 20, Qt::Key_Insert, Qt::ShiftModifier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string offered, expected;
        for (int i = 0; i < c.copies; ++i) {
            offered += text;
            expected += bytes;
        }
        memo.setText("");
        offer(offered, c.piece);
        press(c.key, c.modifier);
        EXPECT_TRUE(memo.Text().str() == expected) << "pasted " << memo.Text().size() << " bytes";
        EXPECT_EQ(ownerSays(), "done " + QByteArray::number(qsizetype(offered.size())));
        owner.kill();
        owner.waitForFinished();
    }
}

TEST_F(X11Paste, TheMiddleButtonPastesThePrimarySelection)
{
    offer("mitt", 1 << 20, {}, "PRIMARY");
    QTest::mouseClick(&edit(), Qt::MiddleButton, Qt::NoModifier,
                      edit().characterRect(skrivia::edit::ByteOffset(2)).center());
    EXPECT_EQ(memo.Text().str(), "kemittpt!");
}

TEST_F(X11Paste, ATextTooLargeForTheMemoryShowsTheBoxAndStopsTheTransfer)
{
    const std::string large(48 * MB, 'a');
    const skrivia::text::MemoryFigure figure(machineWithRoom(16 * MB));
    {
        SCOPED_TRACE("INCR whose bound says the size: refused before a piece is sent");
        offer(large, 256 * 1024);
        pasteFailsWith(QStringLiteral("Text exceeds memo capacity."));
        EXPECT_EQ(ownerSays(), "abandoned 0");
        owner.kill();
        owner.waitForFinished();
    }
    typeCharacter(QStringLiteral("!"));
    {
        SCOPED_TRACE("INCR that promises nothing: stopped as its pieces come");
        offer(large, 256 * 1024, {QStringLiteral("--bound"), QStringLiteral("0")});
        pasteFailsWith(QStringLiteral("Text exceeds memo capacity."));
        const QByteArray said = ownerSays();
        ASSERT_TRUE(said.startsWith("abandoned "))
            << "the owner said \"" << said.constData() << '"';
        EXPECT_LT(said.mid(10).toULongLong(), 16 * MB) << "sent before the transfer was stopped";
    }
}

TEST_F(X11Paste, AnOwnerThatNeverAnswersGivesABox)
{
    offer("never", 1 << 20, {QStringLiteral("--silent")});
    pasteFailsWith(QStringLiteral("Cannot open clipboard."));
}

// The edit area's own clipboard is not read over the server, where Qt itself would have to
// answer while the paste waited.
TEST_F(X11Paste, OurOwnClipboardIsPastedAsBefore)
{
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_C, Qt::ControlModifier);
    QTRY_VERIFY(QApplication::clipboard()->ownsClipboard());
    press(Qt::Key_End, Qt::ControlModifier);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo.Text().str(), "kept!kept!");
}

} // namespace
