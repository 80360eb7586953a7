// The main window as its description makes it on Windows: caption, place and outer size scaled
// to the screen's density, the system's frame, the edit area where it is designed with its own
// font and settings, and the whole menu bar with its shortcut texts.
#include "AppForms.h"
#include "DpiScale.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using skrivia::win32::dpiOf;
using skrivia::win32::scaled;

RECT designedRect(int left, int top, int width, int height, int dpi)
{
    return {scaled(left, dpi), scaled(top, dpi), scaled(left, dpi) + scaled(width, dpi),
            scaled(top, dpi) + scaled(height, dpi)};
}

void expectRect(const RECT& seen, const RECT& expected, const char* what)
{
    EXPECT_EQ(seen.left, expected.left) << what;
    EXPECT_EQ(seen.top, expected.top) << what;
    EXPECT_EQ(seen.right, expected.right) << what;
    EXPECT_EQ(seen.bottom, expected.bottom) << what;
}

RECT editRectInClient(HWND edit)
{
    RECT place{};
    ::GetWindowRect(edit, &place);
    ::MapWindowPoints(nullptr, ::GetParent(edit), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

TEST(MainWindow, IsPlacedFramedAndFittedAsDesigned)
{
    AppForms forms;
    const HWND window = forms.main();
    const int dpi = dpiOf(window);
    // Run on a screen of another density, the scaling below is seen at work.
    if (const char* expected = std::getenv("SKRIVIA_TEST_DPI")) {
        ASSERT_EQ(dpi, std::atoi(expected));
    }
    EXPECT_EQ(className(window), L"TForm1");
    EXPECT_EQ(windowText(window), L"Skrivia v2.00");
    EXPECT_FALSE(::IsWindowVisible(window)) << "made hidden; the main loop shows it";
    RECT outer{};
    ::GetWindowRect(window, &outer);
    expectRect(outer, designedRect(103, 170, 544, 375, dpi), "outer rectangle");
    const auto style = DWORD(::GetWindowLongPtrW(window, GWL_STYLE));
    for (const DWORD bit : {DWORD(WS_CAPTION), DWORD(WS_SYSMENU), DWORD(WS_THICKFRAME), DWORD(WS_MINIMIZEBOX),
                            DWORD(WS_MAXIMIZEBOX)})
        EXPECT_EQ(style & bit, bit) << std::hex << bit;

    const HWND edit = forms.edit();
    ASSERT_NE(edit, nullptr);
    const RECT designedEdit = designedRect(0, 8, 529, 313, dpi);
    expectRect(editRectInClient(edit), designedEdit, "edit area in the client area");
    const auto editStyle = DWORD(::GetWindowLongPtrW(edit, GWL_STYLE));
    EXPECT_TRUE(editStyle & ES_MULTILINE);
    EXPECT_TRUE(editStyle & ES_WANTRETURN);
    EXPECT_FALSE(editStyle & (WS_HSCROLL | WS_VSCROLL)) << "no scroll bars";
    EXPECT_FALSE(editStyle & ES_AUTOHSCROLL) << "words wrap at the right edge";
    EXPECT_FALSE(editStyle & ES_NOHIDESEL) << "the selection shows only with the focus";
    EXPECT_FALSE(editStyle & ES_READONLY);
    EXPECT_TRUE(::GetWindowLongPtrW(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) << "a sunken border";

    LOGFONTW font{};
    ASSERT_TRUE(::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(edit, WM_GETFONT, 0, 0)), sizeof font, &font));
    EXPECT_EQ(font.lfHeight, -scaled(16, dpi));
    EXPECT_STREQ(font.lfFaceName, L"MS Sans Serif");

    // Anchored to the top left: a larger window leaves the edit area as it was.
    ::SetWindowPos(window, nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    expectRect(editRectInClient(edit), designedEdit, "edit area after a resize");
}

// "Arkiv(Ny|...)|Infoga(...)": each item's text as the menu shows it, "-" for a separator.
std::wstring menuOutline(HMENU menu)
{
    std::wstring outline;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 127;
        ::GetMenuItemInfoW(menu, UINT(i), TRUE, &info);
        if (i > 0)
            outline += L'|';
        outline += (info.fType & MFT_SEPARATOR) ? L"-" : text;
        if (info.hSubMenu)
            outline += L'(' + menuOutline(info.hSubMenu) + L')';
    }
    return outline;
}

TEST(MainWindow, MenuBarHoldsEveryCommandWithItsShortcutTextAndNoAccessKeys)
{
    AppForms forms;
    Form1->Show();
    const HMENU bar = ::GetMenu(forms.main());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(menuOutline(bar), L"Arkiv(Ny|\u00D6ppna|Spara|-|Avsluta)|"
                                L"Infoga(Datum|web(Html-kod\tCtrl+H|Javascript\tCtrl+J))|"
                                L"S\u00F6k(S\u00F6k ord)|Om(Nytt i V2.00|Om!!)");
}

TEST(MainWindow, TheEditAreaHasTheFocusWheneverTheWindowIsActive)
{
    AppForms forms;
    Form1->Show();
    pumpMessages();
    EXPECT_EQ(::GetFocus(), forms.edit());
    Form3->Show();
    pumpMessages();
    Form1->Show();
    pumpMessages();
    EXPECT_EQ(::GetFocus(), forms.edit());
}

} // namespace
