// The application's loop as start-up runs it: it shows the main window, sends each menu command
// to its handler, and ends when the main window closes, without a question, while an
// information window is still open.
#include "AppForms.h"
#include "TApplication.h"

#include <gtest/gtest.h>

namespace {

constexpr int neverEnded = 99;

void CALLBACK giveUp(HWND, UINT, UINT_PTR, DWORD)
{
    ::PostQuitMessage(neverEnded);
}

TEST(Application, RunsTheCommandsAndEndsWhenTheMainWindowClosesWithAnInformationWindowOpen)
{
    int noArguments = 0;
    TApplication application(noArguments, nullptr);
    application.CreateForm(Form1);
    application.CreateForm(Form3);
    application.CreateForm(Form4);
    const HWND main = AppForms::windowOf(*Form1);
    const HWND whatsNew = AppForms::windowOf(*Form4);

    // What the user chooses, once the loop runs: the menu bar is there once the loop has shown
    // the window, so the commands are looked up then.
    const auto chooseInTurn = [](HWND window, UINT, UINT_PTR timer, DWORD) {
        const HMENU bar = ::GetMenu(window);
        static int step = 0;
        if (!bar)
            return;
        if (step++ == 0) {
            ::PostMessageW(window, WM_COMMAND, commandOf(bar, L"Nytt i V2.00"), 0);
        } else {
            ::KillTimer(window, timer);
            ::PostMessageW(window, WM_COMMAND, commandOf(bar, L"Avsluta"), 0);
        }
    };
    ::SetTimer(main, 1, 200, chooseInTurn);
    const UINT_PTR safety = ::SetTimer(nullptr, 0, 20000, giveUp);

    const int result = application.Run();
    ::KillTimer(nullptr, safety);
    EXPECT_EQ(result, 0) << "the loop did not end on Avsluta";
    EXPECT_FALSE(::IsWindowVisible(main));
    EXPECT_TRUE(::IsWindowVisible(whatsNew)) << "the what's-new window was never shown, or was closed";
}

} // namespace
