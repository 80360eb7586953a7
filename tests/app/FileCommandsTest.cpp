/*
 * Runs the menu items ppna1, Spara1 and Ny1 as clicks, with each modal file dialog or error box
 * answered ahead by choosePath, cancelFileDialog or readErrorBox, then checks the bytes on disk,
 * the edit text and the caret. Each answer is armed before its click, because the click does not
 * return while the modal dialog is up; the shared flag it returns is asserted true afterwards.
 * Every test works in a fresh temporary folder of its own.
 */
#include "AppWindows.h"
#include "FileBytes.h"
#include "FileDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// Gives each test its own temporary folder, removed with the fixture, and builds file paths inside
// it.
class FileCommands : public AppWindows {
protected:
    QString path(const char* name) const { return QDir(folder_.path()).filePath(QString::fromUtf8(name)); }

    QTemporaryDir folder_;
};

TEST_F(FileCommands, OpenConvertsLineBreaksAndSaveWritesTheBytesBack)
{
    // A lone LF and a lone CR each become CR LF on open and an existing CR LF stays, while the
    // bytes above 127 pass unchanged; the save writes the converted text.
    writeBytes(path("in.txt"), "<p>\nr\xE4ka\rrader\r\n\xE5");
    auto chosen = choosePath(path("in.txt"));
    click("ppna1");
    ASSERT_TRUE(*chosen);
    EXPECT_EQ(Form1->Memo1->Text(), "<p>\r\nr\xE4ka\r\nrader\r\n\xE5");
    // Opening leaves the caret at the start of the text.
    EXPECT_EQ(Form1->Memo1->SelStart(), 0);

    auto saved = choosePath(path("out.txt"));
    click("Spara1");
    ASSERT_TRUE(*saved);
    EXPECT_EQ(readBytes(path("out.txt")), "<p>\r\nr\xE4ka\r\nrader\r\n\xE5");
    // After saving, the window title stays the program's own title, not the file's name.
    EXPECT_EQ(windowOf(*Form1).windowTitle(), QStringLiteral("Skrivia v2.00"));
}

TEST_F(FileCommands, BytesWithNulAndEveryValueSurviveOpenAndSave)
{
    std::string bytes;
    // Every byte value but CR and LF, so no line-break conversion can alter them.
    for (int b = 0; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            bytes.push_back(static_cast<char>(b));
    }
    // The explicit length 11 keeps the NUL and the bytes after it, where the literal alone would
    // stop.
    bytes += std::string("\r\nend\0after", 11);
    writeBytes(path("all"), bytes);
    auto chosen = choosePath(path("all"));
    click("ppna1");
    ASSERT_TRUE(*chosen);
    auto saved = choosePath(path("all-out"));
    click("Spara1");
    ASSERT_TRUE(*saved);
    EXPECT_EQ(readBytes(path("all-out")), bytes);
}

TEST_F(FileCommands, FailuresShowTheErrorBoxAndChangeNothing)
{
    struct Case {
        const char* name;
        const char* command;
        QString target;
        QString message;
    };
    const QString missing = path("saknas.txt");
    const QString noFolder = path("ingen/mapp.txt");
    // /dev/full opens for writing but fails every write, so that case fails at writing rather than
    // at creating the file.
    const Case cases[] = {
        {"missing file", "ppna1", missing, "Cannot open file " + missing + "."},
        {"missing folder", "Spara1", noFolder, "Cannot create file " + noFolder + "."},
        {"full device", "Spara1", QStringLiteral("/dev/full"), QStringLiteral("Stream write error.")},
    };
    for (const Case& c : cases) {
        // Each case starts from the same text and caret, so any change by the failed command
        // shows.
        Form1->Memo1->setText("kept\r\ntext");
        Form1->Memo1->setSelStart(2);
        SeenBox seen;
        auto chosen = choosePath(c.target);
        auto box = readErrorBox(seen);
        click(c.command);
        ASSERT_TRUE(*chosen) << c.name;
        ASSERT_TRUE(*box) << c.name;
        EXPECT_EQ(seen.text, c.message) << c.name;
        EXPECT_EQ(seen.caption, QString::fromStdString(TApplication::Title())) << c.name;
        EXPECT_EQ(seen.icon, QMessageBox::Critical) << c.name;
        EXPECT_EQ(seen.format, Qt::PlainText) << c.name;
        EXPECT_EQ(Form1->Memo1->Text(), "kept\r\ntext") << c.name;
        EXPECT_EQ(Form1->Memo1->SelStart(), 2) << c.name;
    }
    // The failed open must not have created the missing file.
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(FileCommands, APathIsShownLiterallyInTheMessage)
{
    // Quotes cannot be typed into the dialog's name box, which takes them as a list of names.
    const QString odd = path("<b>%s %n å.txt");
    SeenBox seen;
    auto chosen = choosePath(odd);
    auto box = readErrorBox(seen);
    click("ppna1");
    ASSERT_TRUE(*box);
    EXPECT_EQ(seen.text, "Cannot open file " + odd + ".");
}

TEST_F(FileCommands, CancelChangesNothing)
{
    writeBytes(path("old.txt"), "old");
    Form1->Memo1->setText("current");
    // Cancelling either dialog must leave both the edit text and the file on disk alone.
    for (const char* command : {"ppna1", "Spara1"}) {
        auto cancelled = cancelFileDialog();
        click(command);
        ASSERT_TRUE(*cancelled) << command;
    }
    EXPECT_EQ(Form1->Memo1->Text(), "current");
    EXPECT_EQ(readBytes(path("old.txt")), "old");
}

TEST_F(FileCommands, SaveReplacesWithoutAskingAndAddsNoExtension)
{
    writeBytes(path("page"), "an older, longer text");
    Form1->Memo1->setText("ny");
    auto chosen = choosePath(path("page"));
    click("Spara1");
    ASSERT_TRUE(*chosen);
    EXPECT_EQ(readBytes(path("page")), "ny");
    // The name is used as typed: no .txt is added.
    EXPECT_FALSE(QFile::exists(path("page.txt")));
}

TEST_F(FileCommands, EachDialogOffersTheLastPathChosenInIt)
{
    writeBytes(path("first.txt"), "1");
    auto first = choosePath(path("first.txt"));
    click("ppna1");
    ASSERT_TRUE(*first);

    QString offered;
    // The second open records what its dialog offered before the path is typed into it.
    auto second = choosePath(path("first.txt"), &offered);
    click("ppna1");
    ASSERT_TRUE(*second);
    EXPECT_EQ(offered, path("first.txt"));

    QString offeredBySave;
    auto save = choosePath(path("saved.txt"), &offeredBySave);
    click("Spara1");
    ASSERT_TRUE(*save);
    EXPECT_NE(offeredBySave, path("first.txt")); // the dialogs do not share the name
}

// The program keeps no settings: opening and saving through both dialogs leaves nothing in the
// home folder (the tests run with a home of their own), where Qt's own dialogs would keep the
// folders visited.
TEST_F(FileCommands, TheDialogsLeaveNothingInTheHomeFolder)
{
    const QDir home(QDir::homePath());
    // Without a home of its own the check below would look at a real home folder.
    ASSERT_TRUE(home.path().startsWith(QDir::tempPath())) << "the tests must run with a home of their own";
    writeBytes(path("in.txt"), "text");
    auto opened = choosePath(path("in.txt"));
    click("ppna1");
    ASSERT_TRUE(*opened);
    auto saved = choosePath(path("out.txt"));
    click("Spara1");
    ASSERT_TRUE(*saved);
    // Lets posted events run before the folder is listed, so anything they would write is there.
    QCoreApplication::processEvents();
    const QStringList left = home.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
}

TEST_F(FileCommands, NyClearsWithoutAskingAndUndoBringsTheTextBack)
{
    QTest::keyClicks(editArea(), QStringLiteral("osparad text"));
    // Ny1 empties the text, and Ctrl+Z brings back what was typed before it.
    click("Ny1");
    EXPECT_EQ(Form1->Memo1->Text(), "");
    QTest::keyClick(editArea(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form1->Memo1->Text(), "osparad text");
}

} // namespace
