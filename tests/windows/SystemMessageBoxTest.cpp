// The message boxes as the error box and the Find command show them, answered from a second
// thread: text and caption as given, Enter and Esc both end the box, and the Find command's box
// opens centred on the screen.
#include "OurDialogs.h"
#include "SystemMessageBox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace skrivia::win32;

struct Seen {
    std::wstring caption;
    std::wstring text;
    RECT place{};
};

BOOL CALLBACK addStaticText(HWND child, LPARAM found)
{
    wchar_t kind[16] = {};
    ::GetClassNameW(child, kind, 16);
    wchar_t text[256] = {};
    ::GetWindowTextW(child, text, 256);
    if (std::wstring(kind) == L"Static" && text[0] != 0)
        *reinterpret_cast<std::wstring*>(found) = text;
    return TRUE;
}

// Reads the box once it is shown, then presses the key on it.
Seen answer(WPARAM key)
{
    Seen seen;
    const HWND box = our_dialogs::waitForDialog(std::chrono::seconds(20));
    if (!box)
        return seen;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    wchar_t caption[256] = {};
    ::GetWindowTextW(box, caption, 256);
    seen.caption = caption;
    ::EnumChildWindows(box, addStaticText, LPARAM(&seen.text));
    ::GetWindowRect(box, &seen.place);
    // The key as the dialog manager takes it from the focused button.
    const HWND focused = ::GetDlgItem(box, IDOK);
    ::PostMessageW(focused ? focused : box, WM_KEYDOWN, key, 0);
    ::PostMessageW(focused ? focused : box, WM_KEYUP, key, 0xC0000000);
    return seen;
}

// The owner sits in the screen's corner, so that a box placed over it is not centred on the
// screen by chance.
Seen show(const std::wstring& text, const std::wstring& caption, BoxPlace place, WPARAM key)
{
    const HWND owner = ::CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 120,
                                         nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    Seen seen;
    std::thread user([&] { seen = answer(key); });
    showMessageBox(owner, text, caption, MB_ICONERROR, place);
    user.join();
    ::DestroyWindow(owner);
    return seen;
}

TEST(SystemMessageBox, ShowsTheTextAsItIsAndEndsOnEnterOrEsc)
{
    for (const WPARAM key : {WPARAM(VK_RETURN), WPARAM(VK_ESCAPE)}) {
        SCOPED_TRACE(key);
        const Seen seen = show(L"<b> not found", L"Error", BoxPlace::OverOwner, key);
        EXPECT_EQ(seen.caption, L"Error");
        EXPECT_EQ(seen.text, L"<b> not found");
    }
}

TEST(SystemMessageBox, TheFindBoxOpensCentredOnTheScreen)
{
    const Seen seen = show(L"ord not found", L"Error", BoxPlace::CentredOnScreen, VK_RETURN);
    const int width = seen.place.right - seen.place.left;
    const int height = seen.place.bottom - seen.place.top;
    ASSERT_GT(width, 0);
    EXPECT_EQ(seen.place.left, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    EXPECT_EQ(seen.place.top, (::GetSystemMetrics(SM_CYSCREEN) - height) / 2);
}

} // namespace
