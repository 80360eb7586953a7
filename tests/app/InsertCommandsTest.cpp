/*
 * Checks the Insert menu's commands: the exact HTML skeleton and script block, the date in the
 * locale's short format, Ctrl+J and Ctrl+H replacing text, undo after Ctrl+H, and saving the
 * skeleton to disk unchanged.
 */
#include "AppWindows.h"
#include "FileBytes.h"
#include "FileDialogs.h"
#include "PositionPrinters.h"
#include "ProgramTexts.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using program_texts::htmlSkeleton;
using program_texts::scriptBlock;

class InsertCommands : public AppWindows {
protected:
    void TearDown() override
    {
        // The date test changes the default locale; restoring it keeps the last case's locale out
        // of later tests.
        QLocale::setDefault(QLocale::system());
        AppWindows::TearDown();
    }
};

TEST_F(InsertCommands, FixedTextsByteForByte)
{
    EXPECT_EQ(htmlSkeleton, "<html>\r\n<head>\r\n\r\n</head>\r\n<body>\r\n\r\n</body>\r\n</html>");
    EXPECT_EQ(scriptBlock, "<script type=\"text/javascript\">\r\n\r\n</script>");
}

TEST_F(InsertCommands, DateInTheRegionsShortFormatReplacesTheSelection)
{
    struct Case {
        QLocale locale;
        const char* shape;
    };
    for (const Case& c : {Case{QLocale(QLocale::Swedish, QLocale::Sweden), "^\\d{4}-\\d{2}-\\d{2}$"},
                          Case{QLocale(QLocale::English, QLocale::UnitedStates), "^\\d{1,2}/\\d{1,2}/\\d{2}$"}}) {
        QLocale::setDefault(c.locale);
        const QString date = c.locale.toString(QDate::currentDate(), QLocale::ShortFormat);
        // The shape check pins each locale's short format first, so an unexpected platform format
        // fails here rather than at the text comparison.
        ASSERT_TRUE(QRegularExpression(QString::fromLatin1(c.shape)).match(date).hasMatch()) << date.toStdString();
        const std::string bytes = date.toStdString();

        Form1->Memo1->setText("idag: ORD!");
        // Offset 6 with length 3 selects ORD, so the date replaces it and the caret lands just
        // after the inserted bytes with nothing selected.
        Form1->Memo1->setSelStart(6);
        Form1->Memo1->setSelLength(3);
        click("Datum1");
        EXPECT_EQ(Form1->Memo1->Text(), "idag: " + bytes + "!");
        EXPECT_EQ(Form1->Memo1->SelStart(), qint64(6 + bytes.size()));
        EXPECT_EQ(Form1->Memo1->SelLength(), 0);

        Form1->Memo1->setText("");
        click("Datum1");
        EXPECT_EQ(Form1->Memo1->Text(), bytes);
    }
}

TEST_F(InsertCommands, CtrlJPutsTheScriptBlockInPlaceOfTheSelection)
{
    Form1->Memo1->setText("a\r\nSELECTED\r\nb");
    Form1->Memo1->setSelStart(3);
    Form1->Memo1->setSelLength(8);
    QTest::keyClick(editArea(), Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(Form1->Memo1->Text(), "a\r\n" + std::string(scriptBlock) + "\r\nb");
    // The script block is 44 bytes; it replaces the 8 bytes of SELECTED at offset 3, and the caret
    // ends after it, at 47.
    EXPECT_EQ(Form1->Memo1->SelStart(), 3 + 44);

    Form1->Memo1->setText("");
    QTest::keyClick(editArea(), Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(Form1->Memo1->Text(), scriptBlock);
    EXPECT_EQ(Form1->Memo1->SelStart(), 44);
}

TEST_F(InsertCommands, CtrlHTwiceLeavesOneSkeletonAndUndoBringsBackTheText)
{
    std::string pages;
    for (int i = 0; i < 300; ++i)
        pages += "<p>rad " + std::to_string(i) + "</p>\r\n";
    Form1->Memo1->setText(pages);
    QTest::keyClick(editArea(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(Form1->Memo1->Text(), htmlSkeleton);
    EXPECT_EQ(Form1->Memo1->SelStart(), 0);

    // With the text already the skeleton, a second Ctrl+H must leave both the text and this
    // selection as they were.
    Form1->Memo1->setSelStart(8);
    Form1->Memo1->setSelLength(6);
    QTest::keyClick(editArea(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(Form1->Memo1->Text(), htmlSkeleton);
    EXPECT_EQ(Form1->Memo1->SelStart(), 8);
    EXPECT_EQ(Form1->Memo1->SelLength(), 6);

    // One undo after the two presses restores all 300 lines, so the second press must not leave an
    // undo step of its own.
    QTest::keyClick(editArea(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Form1->Memo1->Text(), pages);
}

TEST_F(InsertCommands, SkeletonSavedIsExactlyItsBytes)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("sida.html"));
    QTest::keyClick(editArea(), Qt::Key_H, Qt::ControlModifier);
    // The path is supplied before the click that opens the save dialog; *chosen is checked
    // afterwards, so the byte comparison only runs once it holds.
    auto chosen = choosePath(target);
    click("Spara1");
    ASSERT_TRUE(*chosen);
    EXPECT_EQ(readBytes(target), htmlSkeleton);
    // 53 bytes is the skeleton's length with CRLF endings, so any line-ending conversion on save
    // would change it.
    EXPECT_EQ(readBytes(target).size(), 53u);
}

} // namespace
