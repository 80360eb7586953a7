#pragma once
// The program's three windows, made as start-up makes them, for one test each.
#include "QtPrinters.h"
#include "TApplication.h"
#include "TMenuItem.h"
#include "Unit1.h"
#include "Unit3.h"
#include "Unit4.h"

#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

class AppWindows : public testing::Test {
protected:
    void SetUp() override
    {
        form1_ = createForm<TForm1>();
        form3_ = createForm<TForm3>();
        form4_ = createForm<TForm4>();
        Form1 = form1_.get();
        Form3 = form3_.get();
        Form4 = form4_.get();
        Form1->show();
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    }

    void TearDown() override
    {
        Form1 = nullptr;
        Form3 = nullptr;
        Form4 = nullptr;
    }

    // Runs a command the way a click on its menu item does.
    static void click(const char* item)
    {
        Form1->component<TMenuItem>(QString::fromLatin1(item))->action()->trigger();
    }

    static QWidget* editArea() { return Form1->Memo1->widget(); }

private:
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<TForm4> form4_;
};
