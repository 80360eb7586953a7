#include "AppWindows.h"
#include "TLabel.h"

#include <QApplication>
#include <QLabel>

namespace {

using InfoWindows = AppWindows;

int visibleWindowsOf(const char* className)
{
    int count = 0;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->inherits(className))
            ++count;
    }
    return count;
}

TEST_F(InfoWindows, CreatedHiddenWithTheirDesignedLook)
{
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_EQ(Form3->windowTitle(), QStringLiteral("OM!!"));
    EXPECT_EQ(Form3->geometry(), QRect(192, 110, 237, 89));
    EXPECT_EQ(Form3->component<TLabel>(QStringLiteral("Label2"))->Caption(),
              QStringLiteral("koden är fri att använda till egna projekt"));
    EXPECT_EQ(Form3->component<TLabel>(QStringLiteral("Label2"))->widget()->pos(), QPoint(8, 40));
    EXPECT_EQ(Form4->windowTitle(), QStringLiteral("Form4"));
    EXPECT_EQ(Form4->geometry(), QRect(193, 172, 252, 162));
}

TEST_F(InfoWindows, WhatsNewReplacesItsLabelBeforeItIsEverShown)
{
    const QStringList lines = Form4->Label1->Caption().split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines, (QStringList{
                         "Nya saker i Version2:",
                         "sök buggen är fixad och bytts ut mot Qt:s egna",
                         "sökdialog och nu markeras orden som hittas.",
                         "",
                         "nu kan du även infoga Javascript med knapparna",
                         "CTRL+j eller klicka i menyn.",
                     }));
    EXPECT_FALSE(Form4->Label1->widget()->text().contains(QStringLiteral("Nytt i V2.00")));
}

TEST_F(InfoWindows, ShowingTwiceGivesOneWindowAndClosingOnlyHidesIt)
{
    Form1->Memo1->setText("min text");
    click("Om2");
    click("Om2");
    EXPECT_TRUE(Form3->isVisible());
    EXPECT_EQ(visibleWindowsOf("TForm3"), 1);

    click("NyttiV2001");
    Form4->move(300, 300);
    Form4->close();
    EXPECT_FALSE(Form4->isVisible());
    click("NyttiV2001");
    EXPECT_TRUE(Form4->isVisible());
    EXPECT_EQ(Form4->pos(), QPoint(300, 300));
    EXPECT_EQ(Form4->Label1->Caption().count(QStringLiteral("\r\n")), 5);

    Form3->close();
    EXPECT_EQ(Form1->Memo1->Text(), "min text");
    EXPECT_TRUE(Form1->isVisible());
}

} // namespace
