// The menu bar as a Windows user sees it, and its shortcuts reaching their commands first.
#include "MenuBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace skrivia::win32;

// Added to a key code to mark Ctrl held, as the cases below show, where 8192 adds Shift and 32768
// adds Alt.
constexpr int ctrl = 16384;

// Each entry is built by position from its text, command id, shortcut value, separator flag and
// children, as the tests read them back. Arkiv holds a separator and an ampersand, and Infoga
// nests the web submenu, whose items carry Ctrl shortcuts.
std::vector<MenuEntry> menus()
{
    MenuEntry web{L"web", 0, 0, false, {{L"Html-kod", 31, ctrl + 'H', false, {}}, {L"Javascript", 32, ctrl + 'J', false, {}}}};
    MenuEntry insert{L"Infoga", 0, 0, false, {{L"Datum", 21, 0, false, {}}, web}};
    MenuEntry file{L"Arkiv", 0, 0, false, {{L"Ny", 11, 0, false, {}}, {L"-", 0, 0, true, {}}, {L"A & B", 12, 0, false, {}}}};
    return {file, insert};
}

struct Item {
    std::wstring text;
    bool separator;
    UINT id;
    HMENU submenu;
};

// Reads one item by position, not by id. The 128-character buffer is offered as 127 so that room
// for the terminator is kept. A failed read is recorded as a test failure, but the empty item is
// still returned.
Item itemOf(HMENU menu, UINT position)
{
    wchar_t text[128] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 127;
    EXPECT_TRUE(::GetMenuItemInfoW(menu, position, TRUE, &info));
    return {text, (info.fType & MFT_SEPARATOR) != 0, info.wID, info.hSubMenu};
}

TEST(MenuBar, ItemsShowTheirShortcutsAtTheRightAndNoAccessKeys)
{
    const HMENU bar = createMenuBar(menus());
    ASSERT_EQ(::GetMenuItemCount(bar), 2);
    const Item file = itemOf(bar, 0);
    EXPECT_EQ(file.text, L"Arkiv");
    ASSERT_EQ(::GetMenuItemCount(file.submenu), 3);
    EXPECT_EQ(itemOf(file.submenu, 0).text, L"Ny");
    EXPECT_EQ(itemOf(file.submenu, 0).id, 11u);
    EXPECT_TRUE(itemOf(file.submenu, 1).separator);
    // A single & would mark an access key, so the text is shown with it doubled.
    EXPECT_EQ(itemOf(file.submenu, 2).text, L"A && B");

    // The second top menu's second item is the web submenu.
    const HMENU web = itemOf(itemOf(bar, 1).submenu, 1).submenu;
    ASSERT_NE(web, nullptr);
    // The shortcut text follows a tab, which a menu draws at the right of the item.
    EXPECT_EQ(itemOf(web, 0).text, L"Html-kod\tCtrl+H");
    EXPECT_EQ(itemOf(web, 1).text, L"Javascript\tCtrl+J");
    ::DestroyMenu(bar);
}

TEST(MenuBar, ShortcutTextsNameTheirModifiersAndKey)
{
    const struct {
        int value;
        const wchar_t* text;
    } cases[] = {
        {ctrl + 'H', L"Ctrl+H"},
        {ctrl + 8192 + 'S', L"Shift+Ctrl+S"},
        {32768 + VK_F4, L"Alt+F4"},
        {ctrl + '1', L"Ctrl+1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shortCutText(c.value), c.text) << c.value;
}

// Set from WM_COMMAND's low word; press zeroes it first, so each press reports only the command it
// caused.
UINT lastCommand = 0;

LRESULT CALLBACK commandSink(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        lastCommand = LOWORD(wParam);
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// Ctrl+H held on the keyboard becomes the item's command for the window, and H alone stays a key.
TEST(MenuBar, AShortcutKeyBecomesItsItemsCommand)
{
    WNDCLASSW kind{};
    kind.lpfnWndProc = commandSink;
    kind.hInstance = ::GetModuleHandleW(nullptr);
    kind.lpszClassName = L"SkriviaCommandSink";
    ::RegisterClassW(&kind);
    const HWND window = ::CreateWindowExW(0, kind.lpszClassName, L"host", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                          nullptr, nullptr, kind.hInstance, nullptr);
    const Accelerators keys(menus());
    BYTE state[256] = {};
    const auto press = [&](UINT key, bool withCtrl) {
        // Fakes Ctrl for this thread's keyboard state (0x80 means down), so no real key needs to
        // be held.
        state[VK_CONTROL] = withCtrl ? 0x80 : 0;
        ::SetKeyboardState(state);
        lastCommand = 0;
        // A hand-built WM_KEYDOWN, whose lParam low word gives a repeat count of 1.
        MSG message{window, WM_KEYDOWN, key, 0x00230001, 0, {}};
        const bool translated = keys.translate(window, message);
        return std::make_pair(translated, lastCommand);
    };
    EXPECT_EQ(press('H', true), std::make_pair(true, UINT(31)));
    EXPECT_EQ(press('J', true), std::make_pair(true, UINT(32)));
    // Without Ctrl, H matches no shortcut: nothing is translated and no command reaches the
    // window.
    EXPECT_EQ(press('H', false), std::make_pair(false, UINT(0)));
    // Releases Ctrl again, so that later tests on this thread do not see it held.
    state[VK_CONTROL] = 0;
    ::SetKeyboardState(state);
    ::DestroyWindow(window);
}

} // namespace
