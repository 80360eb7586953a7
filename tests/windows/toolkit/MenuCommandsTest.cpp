// The menu commands as the user gives them: an item's command reaches its handler, a shortcut
// held on the keyboard reaches it through the application's loop before the edit control sees
// the key, and a handler's error ends in the error box while the program goes on.
#include "AppForms.h"
#include "OurDialogs.h"
#include "TApplication.h"
#include "ProgramTexts.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <string>

namespace {

class MenuCommands : public ::testing::Test {
protected:
    MenuCommands()
    {
        Form1->Show();
        pumpMessages();
    }
    ~MenuCommands() override { holdCtrl(false); }

    void choose(const std::wstring& item) const
    {
        const UINT command = commandOf(::GetMenu(forms.main()), item);
        ASSERT_NE(command, 0u) << "no item";
        ::SendMessageW(forms.main(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
    }
    static void holdCtrl(bool held)
    {
        BYTE state[256] = {};
        ::GetKeyboardState(state);
        state[VK_CONTROL] = held ? 0x80 : 0;
        ::SetKeyboardState(state);
    }
    // The key as the keyboard sends it to the control with the focus.
    void press(WPARAM key, bool withCtrl) const
    {
        holdCtrl(withCtrl);
        ::PostMessageW(::GetFocus(), WM_KEYDOWN, key, 0x00000001);
        pumpMessages();
        ::PostMessageW(::GetFocus(), WM_KEYUP, key, LPARAM(0xC0000001));
        pumpMessages();
        holdCtrl(false);
    }
    std::string text() const { return Form1->Memo1->Text().str(); }

    AppForms forms;
};

TEST_F(MenuCommands, HtmlKodTwiceLeavesOneSkeletonAndOneUndoBringsThePageBack)
{
    Form1->Memo1->setText("<p>sidan</p>");
    choose(L"Html-kod\tCtrl+H");
    EXPECT_EQ(text(), program_texts::htmlSkeleton);
    Form1->Memo1->setSelStart(6);
    choose(L"Html-kod\tCtrl+H");
    EXPECT_EQ(Form1->Memo1->SelStart(), 6) << "the second press changes nothing";
    ::SendMessageW(forms.edit(), EM_UNDO, 0, 0);
    EXPECT_EQ(text(), "<p>sidan</p>");
}

TEST_F(MenuCommands, ShortcutsReachTheirCommandsBeforeTheEditControlSeesTheKey)
{
    ASSERT_EQ(::GetFocus(), forms.edit());
    Form1->Memo1->setText("a markerat b");
    Form1->Memo1->setSelStart(2);
    Form1->Memo1->setSelLength(8);
    press('J', true);
    EXPECT_EQ(text(), "a " + std::string(program_texts::scriptBlock) + " b");
    EXPECT_EQ(Form1->Memo1->SelStart(), 2 + std::int64_t(program_texts::scriptBlock.size()));

    // Ctrl+H is Backspace to an edit control: here it is the skeleton, and nothing is erased.
    press('H', true);
    EXPECT_EQ(text(), program_texts::htmlSkeleton);
}

TEST_F(MenuCommands, TheFindCommandSelectsTheFirstOccurrenceAcrossLineBreaks)
{
    Form1->Memo1->setText("a\r\nb b");
    Form1->FindDialog1->setFindText(Utf8Text("B"));
    Form1->FindDialog1Find();
    EXPECT_EQ(Form1->Memo1->SelStart(), 3);
    EXPECT_EQ(Form1->Memo1->SelLength(), 1);
    EXPECT_EQ(::GetFocus(), forms.edit());
}

// A dialog of ours, read, looked at meanwhile, and then closed with OK, from a second thread as
// a user would.
std::future<std::pair<std::wstring, std::wstring>> answerNextBox(std::function<void()> meanwhile)
{
    return std::async(std::launch::async, [meanwhile] {
        const HWND box = our_dialogs::waitForDialog(std::chrono::seconds(20));
        std::pair<std::wstring, std::wstring> seen;
        if (!box)
            return seen;
        seen.first = windowText(box);
        for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (className(child) == L"Static" && !windowText(child).empty())
                seen.second = windowText(child);
        }
        meanwhile();
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        return seen;
    });
}

TEST_F(MenuCommands, TheFindDialogFirstOpensCentredAcrossWithTwiceTheSpaceBelow)
{
    choose(L"S\u00F6k ord");
    const HWND dialog = our_dialogs::waitForDialog(std::chrono::seconds(20));
    ASSERT_NE(dialog, nullptr);
    RECT outer{};
    ::GetWindowRect(dialog, &outer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(forms.main(), MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const LONG above = outer.top - work.top;
    const LONG below = work.bottom - outer.bottom;
    EXPECT_LE(std::abs(below - 2 * above), 2) << above << " above, " << below << " below";
    EXPECT_LE(std::abs((outer.left - work.left) - (work.right - outer.right)), 1);
    ::SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    pumpMessages();
}

TEST_F(MenuCommands, AHandlersErrorShowsInTheErrorBoxAndTheTextStays)
{
    int noArguments = 0;
    const TApplication application(noArguments, nullptr); // the title the box is captioned with
    const ScratchFolder folder;
    const auto missing = folder.path() / "saknas.txt";
    Form1->Memo1->setText("kvar");
    Form1->OpenDialog1->setFileName(missing);
    // The open dialog is the system's: its name box starts with the path, and Enter takes it.
    auto answer = std::async(std::launch::async, [] {
        const HWND dialog = our_dialogs::waitForDialog(std::chrono::seconds(20));
        if (dialog)
            ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        return dialog != nullptr;
    });
    Form3->Show(); // an information window open meanwhile
    const HWND about = AppForms::windowOf(*Form3);
    Form1->Show();
    bool aboutEnabledMeanwhile = true;
    auto error = std::async(std::launch::async, [&answer, &aboutEnabledMeanwhile, about] {
        answer.wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return answerNextBox([&] { aboutEnabledMeanwhile = ::IsWindowEnabled(about) != FALSE; }).get();
    });
    choose(L"\u00D6ppna");
    ASSERT_TRUE(answer.get()) << "no open dialog";
    const auto [caption, message] = error.get();
    EXPECT_EQ(caption, L"skrivia_win32_toolkit_tests");
    EXPECT_EQ(message, L"Cannot open file " + missing.wstring() + L".");
    EXPECT_EQ(text(), "kvar");
    EXPECT_FALSE(aboutEnabledMeanwhile) << "the rest of the program waits for the box";
    EXPECT_TRUE(::IsWindowEnabled(about)) << "and goes on after it";
}

} // namespace
