// The system's Find dialog as the Find command uses it: Find Next reports the text and options
// as they were, and a closed dialog opens again where it was, with its text and options.
#include "SystemFindDialog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using skrivia::win32::SystemFindDialog;

// Routes the owner's messages to the running fixture's dialog. It is null outside a fixture's
// lifetime, so those messages go straight to DefWindowProcW.
SystemFindDialog* shownDialog = nullptr;

LRESULT CALLBACK ownerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // When the dialog reports the message as its own, default processing is skipped.
    if (shownDialog && shownDialog->ownerMessage(message, lParam))
        return 0;
    return ::DefWindowProcW(window, message, wParam, lParam);
}

HWND createOwner()
{
    // Registered once per process by a static initializer; every later fixture reuses the atom,
    // because registering the class again would fail.
    static const ATOM kind = [] {
        WNDCLASSW c{};
        c.lpfnWndProc = ownerProcedure;
        c.hInstance = ::GetModuleHandleW(nullptr);
        c.lpszClassName = L"SkriviaFindOwner";
        return ::RegisterClassW(&c);
    }();
    return ::CreateWindowExW(0, MAKEINTATOM(kind), L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                             nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

class SystemFindDialogTest : public ::testing::Test {
protected:
    // The owner member is declared before the dialog member, so the window already exists when the
    // dialog is constructed with it.
    SystemFindDialogTest() : owner(createOwner()), dialog(owner)
    {
        shownDialog = &dialog;
        // Each Find Next is counted, and the text is read at that moment, so a later change in the
        // box does not alter it.
        dialog.onFind = [this] {
            ++finds;
            seen = dialog.findText();
        };
    }
    // Closes the dialog while shownDialog still points at it, then unhooks the owner procedure
    // before the owner window is destroyed.
    ~SystemFindDialogTest() override
    {
        dialog.close();
        shownDialog = nullptr;
        ::DestroyWindow(owner);
    }

    // Clicks the OK button as its own notification would. The tests expect onFind to have run by
    // the time SendMessageW returns.
    void pressFindNext() const
    {
        ::SendMessageW(dialog.handle(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       LPARAM(::GetDlgItem(dialog.handle(), IDOK)));
    }
    std::wstring shownText() const
    {
        wchar_t text[512] = {};
        ::GetDlgItemTextW(dialog.handle(), edt1, text, 512);
        return text;
    }

    HWND owner;
    SystemFindDialog dialog;
    int finds = 0;
    std::wstring seen;
};

TEST_F(SystemFindDialogTest, FindNextReportsTheTextAndOptionsAsPressed)
{
    dialog.show();
    ASSERT_NE(dialog.handle(), nullptr);
    // Searching down is the starting direction.
    EXPECT_TRUE(dialog.down());
    ::SetDlgItemTextW(dialog.handle(), edt1, L"<b>\u00E5");
    ::CheckDlgButton(dialog.handle(), chx2, BST_CHECKED); // Match case
    ::CheckRadioButton(dialog.handle(), rad1, rad2, rad1);  // Up
    pressFindNext();
    EXPECT_EQ(finds, 1);
    EXPECT_EQ(seen, L"<b>\u00E5");
    EXPECT_TRUE(dialog.matchCase());
    EXPECT_FALSE(dialog.wholeWord());
    EXPECT_FALSE(dialog.down());
}

TEST_F(SystemFindDialogTest, AClosedDialogOpensAgainWhereItWasWithItsTextAndOptions)
{
    dialog.show();
    ::SetDlgItemTextW(dialog.handle(), edt1, L"kvar");
    ::CheckDlgButton(dialog.handle(), chx1, BST_CHECKED); // Match whole word
    pressFindNext();
    ::SetWindowPos(dialog.handle(), nullptr, 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    dialog.close();
    // Closing drops the handle, and show must create the dialog again.
    EXPECT_EQ(dialog.handle(), nullptr);

    dialog.show();
    ASSERT_NE(dialog.handle(), nullptr);
    RECT place{};
    ::GetWindowRect(dialog.handle(), &place);
    EXPECT_EQ(place.left, 123);
    EXPECT_EQ(place.top, 77);
    EXPECT_EQ(shownText(), L"kvar");
    EXPECT_EQ(::IsDlgButtonChecked(dialog.handle(), chx1), UINT(BST_CHECKED));
    pressFindNext();
    EXPECT_EQ(finds, 2);
    EXPECT_TRUE(dialog.wholeWord());
}

TEST_F(SystemFindDialogTest, TheTextIsAtMost255Characters)
{
    // 300 characters are cut to maxLength, both when set in code and when typed into the box.
    dialog.setFindText(std::wstring(300, L'x'));
    EXPECT_EQ(dialog.findText().size(), SystemFindDialog::maxLength);
    dialog.show();
    EXPECT_EQ(shownText().size(), SystemFindDialog::maxLength);
    ::SetDlgItemTextW(dialog.handle(), edt1, std::wstring(300, L'y').c_str());
    pressFindNext();
    EXPECT_EQ(seen, std::wstring(SystemFindDialog::maxLength, L'y'));
}

} // namespace
