/*
 * Checks the main window: its designed title, geometry, fonts and fixed edit area, wrapping
 * without scroll bars, the menu tree with its names and shortcuts, F10 and Ctrl+H reaching the
 * menu before the editor, basic typing, and Avsluta closing the window.
 */
#include "AppWindows.h"
#include "PositionPrinters.h"
#include "ProgramTexts.h"
#include "Typing.h"

#include <QMenu>
#include <QMenuBar>
#include "edit/Layout.h"
#include "qt/MemoWidget.h"

#include <QScrollBar>

namespace {

using MainWindow = AppWindows;

TEST_F(MainWindow, WindowAndEditAreaAsDesigned)
{
    EXPECT_EQ(windowOf(*Form1).windowTitle(), QStringLiteral("Skrivia v2.00"));
    EXPECT_EQ(windowOf(*Form1).frameGeometry().topLeft(), QPoint(103, 170));
    EXPECT_EQ(windowOf(*Form1).frameGeometry().size(), QSize(544, 375));
    EXPECT_EQ(editArea()->geometry(), QRect(0, 8, 529, 313));
    EXPECT_EQ(editArea()->font().pixelSize(), 16);
    EXPECT_EQ(windowOf(*Form1).font().pixelSize(), 11);
    EXPECT_TRUE(Form1->Memo1->Text().empty());
    EXPECT_TRUE(editArea()->hasFocus());

    auto* edit = qobject_cast<MemoWidget*>(editArea());
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(editArea()->findChildren<QScrollBar*>().isEmpty());
    EXPECT_EQ(edit->frameShadow(), QFrame::Sunken);
    // Long lines wrap at the right edge.
    Form1->Memo1->setText(std::string(200, 'x'));
    // An index above zero for byte 199 means the single 200-character line was split into more
    // than one row.
    EXPECT_GT(edit->rows().rowOf(skrivia::edit::ByteOffset(199)).indexInLine, 0u);
}

TEST_F(MainWindow, EditAreaKeepsItsSizeWhenTheWindowIsResized)
{
    windowOf(*Form1).resize(300, 200);
    // Resize handling runs through queued events, so geometry is read only after processing them;
    // the edit area must keep its designed size either way.
    QCoreApplication::processEvents();
    EXPECT_EQ(editArea()->geometry(), QRect(0, 8, 529, 313));
    windowOf(*Form1).resize(900, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(editArea()->geometry(), QRect(0, 8, 529, 313));
}

QStringList captions(const QList<QAction*>& actions)
{
    QStringList out;
    // Separators become "-" so a menu and its dividers compare as one list.
    for (const QAction* a : actions)
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// F10 from the edit area opens the first menu, as Alt reaches the menu bar; it types nothing.
TEST_F(MainWindow, F10OpensTheFirstMenu)
{
    QMenuBar* bar = windowOf(*Form1).menuBar();
    QTest::keyClick(editArea(), Qt::Key_F10);
    // The menu opens through the event loop, so the test waits up to two seconds for the bar to
    // report an active action.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->activeAction() != nullptr; }, 2000));
    EXPECT_EQ(bar->activeAction(), bar->actions().first());
    // Escape closes the opened menu so its popup does not stay up into the next test.
    if (QWidget* popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_EQ(Form1->Memo1->byteLength(), 0);
}

TEST_F(MainWindow, MenuBarHoldsEveryCommand)
{
    const QList<QAction*> menus = windowOf(*Form1).menuBar()->actions();
    // ASSERT because the checks below index the four top-level menus directly.
    ASSERT_EQ(captions(menus), (QStringList{"Arkiv", "Infoga", "Sök", "Om"}));
    EXPECT_EQ(captions(menus[0]->menu()->actions()),
              (QStringList{"Ny", "Öppna", "Spara", "-", "Avsluta"}));
    EXPECT_EQ(captions(menus[1]->menu()->actions()), (QStringList{"Datum", "web"}));
    EXPECT_EQ(captions(menus[1]->menu()->actions()[1]->menu()->actions()),
              (QStringList{"Html-kod", "Javascript"}));
    EXPECT_EQ(captions(menus[2]->menu()->actions()), (QStringList{"Sök ord"}));
    EXPECT_EQ(captions(menus[3]->menu()->actions()), (QStringList{"Nytt i V2.00", "Om!!"}));

    struct Shortcut {
        const char* item;
        int value;
        const char* shown;
    };
    for (const Shortcut s : {Shortcut{"Htmlkod1", 16456, "Ctrl+H"}, Shortcut{"Javascript1", 16458, "Ctrl+J"}}) {
        const auto* item = Form1->component<TMenuItem>(s.item);
        // Both the stored shortcut value and the text Qt shows for the action must match each
        // pair.
        EXPECT_EQ(item->ShortCut(), s.value);
        EXPECT_EQ(actionOf(*item).shortcut().toString(QKeySequence::NativeText),
                  QString::fromLatin1(s.shown));
    }
    // Menus and items are named after their captions.
    for (const char* name : {"Arkiv1", "Ny1", "ppna1", "Spara1", "N1", "Avsluta1", "Infoga1",
                             "Datum1", "Html1", "Htmlkod1", "Javascript1", "Sk1", "Skord1", "Om1",
                             "NyttiV2001", "Om2"})
        EXPECT_NE(dynamic_cast<TMenuItem*>(Form1->findComponent(name)), nullptr) << name;
}

TEST_F(MainWindow, ShortcutIsTakenByTheMenuBeforeTheEditArea)
{
    // Text is already typed when Ctrl+H is pressed; seeing only the skeleton afterwards shows that
    // the menu took the key, not the edit area.
    QTest::keyClicks(editArea(), QStringLiteral("abc"));
    QTest::keyClick(editArea(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(Form1->Memo1->Text(), program_texts::htmlSkeleton);
}

TEST_F(MainWindow, TypingAndEditingWork)
{
    QTest::keyClicks(editArea(), QStringLiteral("Hej"));
    QTest::keyClick(editArea(), Qt::Key_Return);
    typeText(editArea(), QStringLiteral("åäö"));
    QTest::keyClick(editArea(), Qt::Key_Backspace);
    QTest::keyClick(editArea(), Qt::Key_Tab); // moves the focus, which has nowhere else to go
    // Return is stored as CRLF, Backspace removes the last letter, and the two remaining letters
    // are kept as one byte each.
    EXPECT_EQ(Form1->Memo1->Text(), "Hej\r\n\xE5\xE4");
    EXPECT_TRUE(editArea()->hasFocus());
}

TEST_F(MainWindow, AvslutaClosesTheMainWindow)
{
    // Unsaved text is typed first, so the window must close without being held back by it.
    QTest::keyClicks(editArea(), QStringLiteral("never saved"));
    click("Avsluta1");
    EXPECT_FALSE(windowOf(*Form1).isVisible());
}

} // namespace
