/*
 * Checks the two information windows: both start hidden with their designed title, geometry and
 * label, the what's-new label is rewritten before it is first shown, and showing again reuses the
 * one window, which closing only hides while the main window and its text stay as they were.
 */
#include "AppWindows.h"
#include "TLabel.h"

#include <QApplication>
#include <QLabel>

namespace {

using InfoWindows = AppWindows;

// A form's window carries the form's name, as its description gives it.
int visibleWindowsNamed(const char* formName)
{
    int count = 0;
    // Counting visible top-level widgets by object name shows whether a second show opened another
    // window instead of reusing the first one.
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->objectName() == QLatin1String(formName))
            ++count;
    }
    return count;
}

TEST_F(InfoWindows, CreatedHiddenWithTheirDesignedLook)
{
    EXPECT_FALSE(windowOf(*Form3).isVisible());
    EXPECT_FALSE(windowOf(*Form4).isVisible());
    EXPECT_EQ(windowOf(*Form3).windowTitle(), QStringLiteral("OM!!"));
    EXPECT_EQ(windowOf(*Form3).geometry(), QRect(192, 110, 237, 89));
    EXPECT_EQ(Form3->component<TLabel>("Label2")->Caption(),
              "koden \xE4r fri att anv\xE4nda till egna projekt");
    EXPECT_EQ(labelOf(*Form3->component<TLabel>("Label2")).pos(), QPoint(8, 40));
    EXPECT_EQ(windowOf(*Form4).windowTitle(), QStringLiteral("Form4"));
    EXPECT_EQ(windowOf(*Form4).geometry(), QRect(193, 172, 252, 162));
}

TEST_F(InfoWindows, WhatsNewReplacesItsLabelBeforeItIsEverShown)
{
    // The caption is held as ANSI bytes, so it is decoded before splitting; six CRLF-separated
    // lines, one of them blank, are expected.
    const QStringList lines = fromAnsi(Form4->Label1->Caption()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines, (QStringList{
                         "Nya saker i Version2:",
                         "sök buggen är fixad och bytts ut mot Qt:s egna",
                         "sökdialog och nu markeras orden som hittas.",
                         "",
                         "nu kan du även infoga Javascript med knapparna",
                         "CTRL+j eller klicka i menyn.",
                     }));
    EXPECT_FALSE(labelOf(*Form4->Label1).text().contains(QStringLiteral("Nytt i V2.00")));
}

TEST_F(InfoWindows, ShowingTwiceGivesOneWindowAndClosingOnlyHidesIt)
{
    Form1->Memo1->setText("min text");
    click("Om2");
    click("Om2");
    EXPECT_TRUE(windowOf(*Form3).isVisible());
    EXPECT_EQ(visibleWindowsNamed("Form3"), 1);

    click("NyttiV2001");
    // Moving before closing lets the later position check show that the same window was hidden and
    // shown again, not rebuilt at its designed place.
    windowOf(*Form4).move(300, 300);
    windowOf(*Form4).close();
    EXPECT_FALSE(windowOf(*Form4).isVisible());
    click("NyttiV2001");
    EXPECT_TRUE(windowOf(*Form4).isVisible());
    EXPECT_EQ(windowOf(*Form4).pos(), QPoint(300, 300));
    // Six lines mean five separators, so showing the window again must not add to or repeat the
    // label's text.
    EXPECT_EQ(fromAnsi(Form4->Label1->Caption()).count(QStringLiteral("\r\n")), 5);

    windowOf(*Form3).close();
    EXPECT_EQ(Form1->Memo1->Text(), "min text");
    EXPECT_TRUE(windowOf(*Form1).isVisible());
}

} // namespace
