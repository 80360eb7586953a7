// The information windows: made hidden, shown once however often they are chosen, hidden and
// kept by their close box, the what's-new list in place of the designed caption before the
// first showing, and each label sized to its text.
#include "AppForms.h"
#include "DpiScale.h"
#include "WideText.h"
#include "ProgramTexts.h"

#include <gtest/gtest.h>

namespace {

HWND labelWithText(HWND window, const std::wstring& text)
{
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (className(child) == L"Static" && windowText(child) == text)
            return child;
    }
    return nullptr;
}

int visibleWindowsOfClass(const wchar_t* kind)
{
    int count = 0;
    for (HWND w = ::FindWindowExW(nullptr, nullptr, kind, nullptr); w; w = ::FindWindowExW(nullptr, w, kind, nullptr))
        count += ::IsWindowVisible(w) ? 1 : 0;
    return count;
}

TEST(InformationWindows, AreShownOnceHiddenByTheirCloseBoxAndShownAgainAsTheyWere)
{
    AppForms forms;
    const HWND about = AppForms::windowOf(*Form3);
    EXPECT_EQ(windowText(about), L"OM!!");
    EXPECT_FALSE(::IsWindowVisible(about));
    Form1->Om2Click();
    Form1->Om2Click();
    EXPECT_EQ(visibleWindowsOfClass(L"TForm3"), 1);

    ::SendMessageW(about, WM_CLOSE, 0, 0);
    EXPECT_TRUE(::IsWindow(about)) << "hidden, not destroyed";
    EXPECT_FALSE(::IsWindowVisible(about));
    EXPECT_NE(labelWithText(about, L"koden \u00E4r fri att anv\u00E4nda till egna projekt"), nullptr);
    Form1->Om2Click();
    EXPECT_TRUE(::IsWindowVisible(about));
}

TEST(InformationWindows, WhatsNewShowsItsListOnEveryLineUnwrapped)
{
    AppForms forms;
    const HWND whatsNew = AppForms::windowOf(*Form4);
    EXPECT_EQ(windowText(whatsNew), L"Form4");
    const std::wstring list = skrivia::win32::wideFromCodePage(program_texts::whatsNew);
    const HWND label = labelWithText(whatsNew, list);
    ASSERT_NE(label, nullptr) << "the list replaces the designed caption before any showing";
    EXPECT_EQ(labelWithText(whatsNew, L"Nytt i V2.00"), nullptr);
    EXPECT_EQ(::GetWindowLongPtrW(label, GWL_STYLE) & SS_TYPEMASK, SS_LEFTNOWORDWRAP) << "no wrapping";

    // Sized to the text: six lines high, as wide as its longest line.
    const HDC context = ::GetDC(label);
    const HGDIOBJ previous = ::SelectObject(context, reinterpret_cast<HFONT>(::SendMessageW(label, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(context, &metrics);
    SIZE longest{};
    const std::wstring line = L"nu kan du \u00E4ven infoga Javascript med knapparna";
    ::GetTextExtentPoint32W(context, line.c_str(), int(line.size()), &longest);
    ::SelectObject(context, previous);
    ::ReleaseDC(label, context);
    RECT size{};
    ::GetClientRect(label, &size);
    EXPECT_EQ(size.bottom, 6 * metrics.tmHeight);
    EXPECT_GE(size.right, longest.cx);

    // The window keeps its designed size and does not grow to fit its text.
    RECT outer{};
    ::GetWindowRect(whatsNew, &outer);
    EXPECT_EQ(outer.right - outer.left, skrivia::win32::scaled(252, skrivia::win32::dpiOf(whatsNew)));
}

} // namespace
