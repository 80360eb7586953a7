// Paths chosen in the main window's dialogs that a careless path or message handling would
// take for something else: Swedish letters, spaces, printf directives, markup and quotes. The
// file used is exactly the one named, and a message shows the name as it is.
#include "NativeName.h"
#include "RobustWindow.h"
#include "qt/NativePath.h"

#include "Dispatch.h"
#include "FileBytes.h"

#include <QDir>

#include <string>

namespace {

// A folder of such a name, for the files of such names.
class OddNames : public RobustWindow {
protected:
    void SetUp() override
    {
        RobustWindow::SetUp();
        ASSERT_TRUE(QDir().mkdir(oddFolder()));
    }
    QString oddFolder() const
    {
        return path(QStringLiteral("R\u00E4ksm\u00F6rg\u00E5s 100%s %n <b>"));
    }
    QString odd(const QString& name) const { return QDir(oddFolder()).filePath(name); }
};

TEST_F(OddNames, OpenAndSaveUseExactlyTheNameChosen)
{
    const QString in = odd(QStringLiteral("\u00C5 \u00E4 \u00F6 %s %n <b>fet.txt"));
    const QString out = odd(QStringLiteral("ut %d%% \u00E5\u00E4\u00F6 <i>.txt"));
    writeBytes(in, "f\xF6rsta\nrad");

    const Outcome opened = run("ppna1", in);
    ASSERT_TRUE(opened.chosen);
    EXPECT_EQ(textsOf(opened), QStringList());
    EXPECT_EQ(Form1->Memo1->Text(), "f\xF6rsta\r\nrad");

    const Outcome saved = run("Spara1", out);
    ASSERT_TRUE(saved.chosen);
    EXPECT_EQ(textsOf(saved), QStringList());
    Listing expected = saved.atCommand;
    expected[nativeOf(QDir(folder()).relativeFilePath(out))] = "file: f\xF6rsta\r\nrad";
    EXPECT_EQ(listingOf(folder()), expected);
}

TEST_F(OddNames, MessagesShowTheNameLiterally)
{
    const QString missing = odd(QStringLiteral("saknas %s %n <b>.txt"));
    const QString noFolder = odd(QStringLiteral("ingen %s mapp <br>/fil %n.txt"));
    const struct {
        const char* command;
        QString target;
        QString message;
    } cases[] = {
        {"ppna1", missing, cannotOpen(missing)},
        {"Spara1", noFolder, cannotCreate(noFolder)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const Outcome outcome = run(c.command, c.target);
        ASSERT_TRUE(outcome.chosen);
        expectErrorBox(outcome, c.message);
        expectDocumentKept();
        EXPECT_EQ(listingOf(folder()), outcome.atCommand);
    }
}

// Quotes cannot be typed into the dialog's name box, which takes them as a list of names; so
// the edit area is given such a path directly, through the guard every command runs in.
TEST_F(OddNames, QuotesInAPathAreJustCharacters)
{
    const QString in = odd(QStringLiteral("\"citat\" och 'apostrof' %s.txt"));
    const QString out = odd(QStringLiteral("s\u00E4g \"hej\" 'd\u00E5' <b>.txt"));
    const QString missing = odd(QStringLiteral("\"saknas\" '%n'.txt"));
    writeBytes(in, "citerad\rtext");
    const Listing before = listingOf(folder());

    ErrorBoxes boxes;
    dispatchGuarded([&] { Form1->Memo1->LoadFromFile(nativePath(in)); });
    EXPECT_EQ(Form1->Memo1->Text(), "citerad\r\ntext");
    dispatchGuarded([&] { Form1->Memo1->SaveToFile(nativePath(out)); });
    dispatchGuarded([&] { Form1->Memo1->LoadFromFile(nativePath(missing)); });
    EXPECT_EQ(Form1->Memo1->Text(), "citerad\r\ntext");
    EXPECT_EQ(boxes.texts(), QStringList{cannotOpen(missing)});

    Listing expected = before;
    expected[nativeOf(QDir(folder()).relativeFilePath(out))] = "file: citerad\r\ntext";
    EXPECT_EQ(listingOf(folder()), expected);
}

} // namespace
