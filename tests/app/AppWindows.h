#pragma once
// The program's three windows, made as start-up makes them, for one test each.
#include "QtParts.h"
#include "qt/AnsiString.h"
#include "qt/NativePath.h"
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
        windowOf(*Form1).show();
        windowOf(*Form1).activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&windowOf(*Form1)));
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
        actionOf(*Form1->component<TMenuItem>(item)).trigger();
    }

    static QWidget* editArea() { return &editOf(*Form1->Memo1); }

private:
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<TForm4> form4_;
};
