// The system's open and save dialogs as the file commands show them, answered from a second
// thread as a user would answer them: the filter list, the name chosen last, the entry kept,
// no question before a file is replaced, and where the dialog opens.
#include "OurDialogs.h"
#include "SystemFileDialog.h"

#include <dlgs.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using our_dialogs::waitForDialog;
using skrivia::win32::SystemFileDialog;

const std::wstring filter = L"textfiler (*.txt)|*.txt|Alla filer (*.*)|*.*";

struct Seen {
    RECT place{};
    std::vector<std::wstring> filters;
    int selectedFilter = -1;
    std::wstring name;
};

const std::wstring keepShown = L"<as shown>";

// What the dialog shows as it opens, then the answer: a name typed (or the one shown kept) and
// a filter picked, then OK; or Cancel when name is empty.
Seen answer(const std::wstring& name, int filterEntry)
{
    Seen seen;
    const HWND dialog = waitForDialog(std::chrono::seconds(20));
    if (!dialog)
        return seen;
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // until it is placed
    ::GetWindowRect(dialog, &seen.place);
    const HWND filters = ::GetDlgItem(dialog, cmb1);
    const int count = int(::SendMessageW(filters, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[128] = {};
        ::SendMessageW(filters, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
        seen.filters.push_back(text);
    }
    seen.selectedFilter = int(::SendMessageW(filters, CB_GETCURSEL, 0, 0));
    const int nameBox = ::GetDlgItem(dialog, cmb13) ? cmb13 : edt1;
    wchar_t shown[1024] = {};
    ::GetDlgItemTextW(dialog, nameBox, shown, 1024);
    seen.name = shown;
    if (name.empty()) {
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return seen;
    }
    // As a pick with the mouse reports it.
    ::SendMessageW(filters, CB_SETCURSEL, WPARAM(filterEntry - 1), 0);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), LPARAM(filters));
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK), LPARAM(filters));
    if (name != keepShown)
        ::SetDlgItemTextW(dialog, nameBox, name.c_str());
    ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    // A question after OK would be a second dialog: answer it No and give up on this one.
    if (const HWND question = waitForDialog(std::chrono::milliseconds(1500), dialog)) {
        seen.name = L"asked before replacing";
        ::PostMessageW(question, WM_COMMAND, IDNO, 0);
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    return seen;
}

class SystemFileDialogTest : public ::testing::Test {
protected:
    SystemFileDialogTest()
        : owner(::CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300,
                                  nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr))
    {
        wchar_t folder[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, folder);
        existing = std::wstring(folder) + L"skrivia-dialog-test.txt";
        if (FILE* file = _wfopen(existing.c_str(), L"wb"))
            std::fclose(file);
    }
    ~SystemFileDialogTest() override
    {
        ::DeleteFileW(existing.c_str());
        ::DestroyWindow(owner);
    }

    // Runs the dialog with the answer given from a second thread.
    bool run(SystemFileDialog& dialog, const std::wstring& name, int filterEntry, Seen& seen)
    {
        std::thread user([&] { seen = answer(name, filterEntry); });
        const bool chosen = dialog.execute(owner);
        user.join();
        return chosen;
    }

    HWND owner;
    std::wstring existing;
};

TEST_F(SystemFileDialogTest, TheOpenDialogKeepsTheChosenNameAndFilterForItsNextShowing)
{
    SystemFileDialog open(SystemFileDialog::Kind::Open);
    open.setFilter(filter);
    Seen first;
    const std::wstring missing = existing + L".saknas"; // a name that need not exist
    ASSERT_TRUE(run(open, missing, 2, first));
    EXPECT_EQ(first.filters, (std::vector<std::wstring>{L"textfiler (*.txt)", L"Alla filer (*.*)"}));
    EXPECT_EQ(first.selectedFilter, 0);
    EXPECT_EQ(first.name, L"");
    EXPECT_EQ(open.fileName(), missing);
    EXPECT_EQ(open.filterIndex(), 2);

    // The next showing offers the same file (the system shows its folder, and its name in the
    // box) with the same filter entry; OK as it is chooses it again.
    Seen second;
    ASSERT_TRUE(run(open, keepShown, 2, second));
    EXPECT_EQ(second.selectedFilter, 1);
    EXPECT_EQ(second.name, missing.substr(missing.find_last_of(L'\\') + 1));
    EXPECT_EQ(open.fileName(), missing);

    Seen third;
    EXPECT_FALSE(run(open, L"", 0, third)); // cancelled: nothing changes
    EXPECT_EQ(open.fileName(), missing);
    EXPECT_EQ(open.filterIndex(), 2);
}

TEST_F(SystemFileDialogTest, TheSaveDialogReplacesAFileWithoutAskingAndAddsNoExtension)
{
    SystemFileDialog save(SystemFileDialog::Kind::Save);
    save.setFilter(filter);
    Seen seen;
    ASSERT_TRUE(run(save, existing, 1, seen));
    EXPECT_EQ(save.fileName(), existing);
    Seen bare;
    const std::wstring noExtension = existing.substr(0, existing.size() - 4);
    ASSERT_TRUE(run(save, noExtension, 1, bare));
    EXPECT_EQ(save.fileName(), noExtension);
}

TEST_F(SystemFileDialogTest, TheDialogOpensCentredAcrossWithTwiceTheSpaceBelowAsAbove)
{
    SystemFileDialog open(SystemFileDialog::Kind::Open);
    open.setFilter(filter);
    Seen seen;
    run(open, L"", 0, seen);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
    const SIZE size{seen.place.right - seen.place.left, seen.place.bottom - seen.place.top};
    ASSERT_GT(size.cx, 0);
    const POINT expected = skrivia::win32::dialogPlace(monitor.rcWork, size);
    EXPECT_EQ(seen.place.left, expected.x);
    EXPECT_EQ(seen.place.top, expected.y);
}

TEST(DialogPlace, CentresAcrossAndLeavesTwiceTheSpaceBelow)
{
    const POINT place = skrivia::win32::dialogPlace(RECT{0, 0, 1000, 700}, SIZE{400, 100});
    EXPECT_EQ(place.x, 300);
    EXPECT_EQ(place.y, 200);
    const POINT second = skrivia::win32::dialogPlace(RECT{1920, 40, 2920, 740}, SIZE{2000, 900});
    EXPECT_EQ(second.x, 1920); // larger than the monitor: at its corner
    EXPECT_EQ(second.y, 40);
}

} // namespace
