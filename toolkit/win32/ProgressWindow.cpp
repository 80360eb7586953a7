/*
 * Builds a popup progress window holding an action line, a progress bar, a note that starts
 * hidden, an amount line and a stop button. The controls are laid out from 96-dpi sizes scaled to
 * the owner's density and centred over the owner. The class is registered with DefWindowProcW, and
 * each window's procedure is then replaced by procedure, which finds its object through
 * GWLP_USERDATA and hands the message to respond. showProgress switches the bar between marquee
 * and value modes, and pastStopping shows the note and disables both ways to stop. A stop request
 * only sets stopAsked_; the window stays until the object is destroyed.
 */
#include "ProgressWindow.h"

#include "DpiScale.h"

#include <commctrl.h>

namespace skrivia::win32 {
namespace {

constexpr wchar_t className[] = L"SkriviaProgress";
constexpr int stopId = IDCANCEL; // Esc and the close box send it too

// Places at 96 dpi: a margin, the rows of the window, and its width.
constexpr int margin = 11;
constexpr int width = 360;
constexpr int textHeight = 16;
constexpr int barHeight = 18;
constexpr int noteHeight = 30;
constexpr int buttonWidth = 75;
constexpr int buttonHeight = 23;
constexpr int gap = 7;

void registerClass()
{
    // The static lambda runs on the first call only, so common controls are set up and the class
    // is registered once per process.
    static const bool registered = [] {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
        ::InitCommonControlsEx(&controls);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_APPSTARTING);
        windowClass.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = className;
        return ::RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}

HFONT messageFont(int dpi)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return nullptr;
    // A negative lfHeight asks for the character height rather than the cell height.
    metrics.lfMessageFont.lfHeight = -scaled(12, dpi); // 9 points at 96 dpi
    return ::CreateFontIndirectW(&metrics.lfMessageFont);
}

} // namespace

ProgressWindow::ProgressWindow(HWND owner, const std::wstring& caption, const std::wstring& action)
{
    registerClass();
    // Created with no size; layOut gives the real size and place once the controls exist.
    window_ =
        ::CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, className, caption.c_str(),
                          WS_POPUP | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
                          owner, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (!window_)
        return;
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&procedure));
    action_ = child(WC_STATICW, action, SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0);
    bar_ = child(PROGRESS_CLASSW, action, 0, 0);
    note_ = child(WC_STATICW, L"", SS_LEFT | SS_NOPREFIX, 0);
    amount_ = child(WC_STATICW, L"", SS_LEFT | SS_NOPREFIX, 0);
    // As the default button, it is pressed by Enter through IsDialogMessageW.
    stop_ = child(WC_BUTTONW, L"Avbryt", BS_DEFPUSHBUTTON | WS_TABSTOP, stopId);
    ::ShowWindow(note_, SW_HIDE);
    ::SendMessageW(bar_, PBM_SETRANGE32, 0, 100);
    layOut(dpiOf(owner));
    ::ShowWindow(window_, SW_SHOW);
    ::SetFocus(stop_);
}

ProgressWindow::~ProgressWindow()
{
    if (window_)
        ::DestroyWindow(window_);
    if (font_)
        ::DeleteObject(font_);
}

HWND ProgressWindow::child(const wchar_t* kind, const std::wstring& text, DWORD style, int id)
{
    return ::CreateWindowExW(0, kind, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                             window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             ::GetModuleHandleW(nullptr), nullptr);
}

// Centred over the owner, every place scaled to its density.
void ProgressWindow::layOut(int dpi)
{
    const auto s = [dpi](int designed) { return scaled(designed, dpi); };
    font_ = messageFont(dpi);
    const int inner = width - 2 * margin;
    int top = margin;
    // Each row places one control at the current top; the caller then moves top down by that row's
    // height and the gap.
    const auto row = [&](HWND control, int left, int controlWidth, int height) {
        ::MoveWindow(control, s(left), s(top), s(controlWidth), s(height), FALSE);
        if (font_)
            ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    };
    row(action_, margin, inner, textHeight);
    top += textHeight + gap;
    row(bar_, margin, inner, barHeight);
    top += barHeight + gap;
    row(note_, margin, inner, noteHeight);
    top += noteHeight + gap;
    // The stop button sits at the right of the last row, and the amount line is moved down (23 -
    // 16) / 2 = 3 to centre beside it.
    row(stop_, width - margin - buttonWidth, buttonWidth, buttonHeight);
    top += (buttonHeight - textHeight) / 2;
    row(amount_, margin, inner - buttonWidth - gap, textHeight);
    // At 96 dpi top runs 11, 34, 59, 96, 99, then 129, so the client area is 360 by 129 before
    // scaling.
    top += textHeight + (buttonHeight - textHeight) / 2 + margin;

    // AdjustWindowRectEx grows the client rectangle by the caption and frame to give the outer
    // size.
    RECT outer{0, 0, s(width), s(top)};
    ::AdjustWindowRectEx(&outer, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_DLGMODALFRAME);
    const int outerWidth = outer.right - outer.left;
    const int outerHeight = outer.bottom - outer.top;
    RECT owner{};
    const HWND ownerWindow = ::GetWindow(window_, GW_OWNER);
    // With no owner, or no rectangle for it, the window is centred on the work area instead.
    if (!ownerWindow || !::GetWindowRect(ownerWindow, &owner))
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &owner, 0);
    ::SetWindowPos(window_, nullptr, owner.left + (owner.right - owner.left - outerWidth) / 2,
                   owner.top + (owner.bottom - owner.top - outerHeight) / 2, outerWidth,
                   outerHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ProgressWindow::showProgress(int percent, const std::wstring& amount)
{
    const bool busy = percent < 0;
    // The style changes only when the mode flips; the bar animates only with PBS_MARQUEE set, here
    // stepping every 30 ms.
    if (busy != busy_) {
        const LONG_PTR style = ::GetWindowLongPtrW(bar_, GWL_STYLE);
        ::SetWindowLongPtrW(bar_, GWL_STYLE,
                            busy ? style | PBS_MARQUEE : style & ~LONG_PTR(PBS_MARQUEE));
        ::SendMessageW(bar_, PBM_SETMARQUEE, busy ? TRUE : FALSE, 30);
        busy_ = busy;
    }
    if (!busy)
        ::SendMessageW(bar_, PBM_SETPOS, WPARAM(percent), 0);
    ::SetWindowTextW(amount_, amount.c_str());
}

void ProgressWindow::pastStopping(const std::wstring& note)
{
    ::SetWindowTextW(note_, note.c_str());
    ::ShowWindow(note_, SW_SHOW);
    ::EnableWindow(stop_, FALSE);
    ::EnableMenuItem(::GetSystemMenu(window_, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
}

bool ProgressWindow::takes(MSG& message)
{
    // Only messages for this window or its children go to IsDialogMessageW, so keys meant for
    // other windows pass on.
    return window_ && (message.hwnd == window_ || ::IsChild(window_, message.hwnd)) &&
           ::IsDialogMessageW(window_, &message);
}

LRESULT CALLBACK ProgressWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* progress = reinterpret_cast<ProgressWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    return progress ? progress->respond(message, wParam, lParam)
                    : ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT ProgressWindow::respond(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // After pastStopping the button is disabled, so Esc, which also sends IDCANCEL, stops
        // asking too.
        if (LOWORD(wParam) == stopId && ::IsWindowEnabled(stop_))
            stopAsked_ = true;
        return 0;
    // Returning 0 without DefWindowProcW means the close box never destroys the window.
    case WM_CLOSE:
        if (::IsWindowEnabled(stop_))
            stopAsked_ = true;
        return 0; // it goes when the work ends
    case WM_SETCURSOR:
        ::SetCursor(::LoadCursorW(nullptr, IDC_APPSTARTING));
        // TRUE ends the default handling, so the busy cursor also shows over the child controls,
        // whose default handling asks the parent first.
        return TRUE;
    default:
        break;
    }
    return ::DefWindowProcW(window_, message, wParam, lParam);
}

} // namespace skrivia::win32
