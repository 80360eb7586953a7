/*
 * Gives each form a top-level window whose class is registered once per kind, created hidden with
 * the object passed as its creation parameter. The static procedure stores that pointer in the
 * window's user data at WM_NCCREATE and hands every later message to respond, where the message
 * hooks are asked first. The window's density, its Font and its children's layout move together: a
 * change of density, font name or font height makes the font again and calls layOut on each
 * registered child. Children are held by pointer, so each must be removed before it goes.
 */
#include "FormWindow.h"

#include "DpiScale.h"
#include "packaging/windows/resource.h"

#include <algorithm>
#include <set>

namespace skrivia::win32 {
namespace {

// The program's main icon; a program built without it (a test) shows the system's.
HICON programIcon()
{
    const HICON icon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_SKRIVIA));
    return icon ? icon : ::LoadIconW(nullptr, MAKEINTRESOURCEW(32512)); // IDI_APPLICATION
}

void registerClass(const std::wstring& name, WNDPROC procedure)
{
    // A name already seen returns at once, so a second form of the same kind reuses the class; the
    // name is recorded before the class is registered.
    static std::set<std::wstring> registered;
    if (!registered.insert(name).second)
        return;
    WNDCLASSEXW kind{};
    kind.cbSize = sizeof kind;
    kind.style = CS_HREDRAW | CS_VREDRAW;
    kind.lpfnWndProc = procedure;
    kind.hInstance = ::GetModuleHandleW(nullptr);
    kind.hIcon = programIcon();
    kind.hIconSm = programIcon();
    kind.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    // A system colour index plus one stands for that colour's brush as a class background.
    kind.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    kind.lpszClassName = name.c_str();
    ::RegisterClassExW(&kind);
}

} // namespace

Font::~Font()
{
    if (font_)
        ::DeleteObject(font_);
}

void Font::make(const std::wstring& name, int height, int dpi)
{
    // A failed creation leaves font_ null, so the next call tries again even with unchanged
    // values.
    if (font_ && name == name_ && height == height_ && dpi == dpi_)
        return;
    name_ = name;
    height_ = height;
    dpi_ = dpi;
    LOGFONTW description{};
    description.lfHeight = -scaled(height, dpi); // the character height, not the cell's
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfQuality = DEFAULT_QUALITY;
    // At most LF_FACESIZE - 1 characters are copied; the zeroed structure supplies the terminator,
    // so a longer name is cut short.
    name.copy(description.lfFaceName, LF_FACESIZE - 1);
    const HFONT made = ::CreateFontIndirectW(&description);
    if (font_)
        ::DeleteObject(font_);
    font_ = made;
}

FormWindow::FormWindow(const std::wstring& className)
{
    registerClass(className, &FormWindow::procedure);
    // Created hidden, and placed as the description's values come in.
    window_ = ::CreateWindowExW(0, className.c_str(), L"", WS_OVERLAPPEDWINDOW, 0, 0, 0, 0, nullptr, nullptr,
                                ::GetModuleHandleW(nullptr), this);
    // The density is read from the window itself, so the first font already fits its monitor.
    dpi_ = dpiOf(window_);
    font_.make(fontName_, fontHeight_, dpi_);
}

FormWindow::~FormWindow()
{
    // Clearing the user data first sends the messages raised while destroying to DefWindowProcW
    // instead of to this half-destroyed object.
    if (window_) {
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        ::DestroyWindow(window_);
    }
}

void FormWindow::setCaption(const std::wstring& caption)
{
    ::SetWindowTextW(window_, caption.c_str());
}

void FormWindow::setDesigned(int DesignedRect::*field, int value)
{
    designed_.*field = value;
    place();
}

// The designed position is a place on the screen: it is scaled as the sizes are. A window that
// lands on a monitor of another density is scaled again for that one, once.
void FormWindow::place()
{
    placeScaled(window_, designed_, dpi_);
    if (const int now = dpiOf(window_); now != dpi_) {
        dpi_ = now;
        placeScaled(window_, designed_, dpi_);
        font_.make(fontName_, fontHeight_, dpi_);
        layOutChildren();
    }
}

void FormWindow::setFontName(const std::wstring& name)
{
    fontName_ = name;
    font_.make(fontName_, fontHeight_, dpi_);
    layOutChildren();
}

void FormWindow::setFontHeight(int height)
{
    fontHeight_ = height;
    font_.make(fontName_, fontHeight_, dpi_);
    layOutChildren();
}

void FormWindow::show(int showCommand)
{
    if (beforeShow)
        beforeShow();
    // A window already shown ignores showCommand and is only restored if it is minimised.
    if (::IsWindowVisible(window_)) {
        if (::IsIconic(window_))
            ::ShowWindow(window_, SW_RESTORE);
    } else {
        ::ShowWindow(window_, showCommand);
    }
    // Started minimised, or asked not to be activated, it leaves the foreground where it is.
    const bool quiet = showCommand == SW_SHOWMINNOACTIVE || showCommand == SW_SHOWMINIMIZED ||
                       showCommand == SW_MINIMIZE || showCommand == SW_SHOWNOACTIVATE || showCommand == SW_SHOWNA ||
                       showCommand == SW_FORCEMINIMIZE;
    if (quiet)
        return;
    ::SetForegroundWindow(window_);
    ::BringWindowToTop(window_);
}

// Sent, not posted: the hooks, the hiding and onClose have all run when close returns.
void FormWindow::close()
{
    ::SendMessageW(window_, WM_CLOSE, 0, 0);
}

void FormWindow::addChild(FormChild& child)
{
    // These are raw pointers, so a child must call removeChild before it is destroyed; a new child
    // is laid out at once at the current density.
    children_.push_back(&child);
    child.layOut(dpi_);
}

void FormWindow::removeChild(FormChild& child)
{
    std::erase(children_, &child);
}

void FormWindow::layOutChildren()
{
    for (FormChild* child : children_)
        child->layOut(dpi_);
}

int FormWindow::addMessageHook(MessageHook hook)
{
    return hooks_.add(std::move(hook));
}

void FormWindow::removeMessageHook(int id)
{
    hooks_.remove(id);
}

// The system suggests the rectangle the window takes on the monitor of the new density.
void FormWindow::densityChanged(int dpi, const RECT& suggested)
{
    dpi_ = dpi;
    font_.make(fontName_, fontHeight_, dpi_);
    ::SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    layOutChildren();
}

LRESULT CALLBACK FormWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE carries the pointer given to CreateWindowExW. window_ is set here so that
    // respond can use it for the messages sent before CreateWindowExW returns; messages before
    // this one find no pointer and go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
        static_cast<FormWindow*>(creation->lpCreateParams)->window_ = window;
    }
    auto* form = reinterpret_cast<FormWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    return form ? form->respond(message, wParam, lParam) : ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT FormWindow::respond(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (LRESULT result = 0; hooks_.anyAnswers(message, wParam, lParam, result))
        return result;
    switch (message) {
    // Returning 0 keeps DefWindowProcW from destroying the window: the form only hides.
    case WM_CLOSE:
        ::ShowWindow(window_, SW_HIDE);
        if (onClose)
            onClose();
        return 0;
    // On deactivation the focused child is remembered. On activation, unless minimised (HIWORD of
    // wParam non-zero), the focus goes back to that child and the default handling is skipped.
    case WM_ACTIVATE:
        // The control that had the focus gets it back when the window is active again.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focused = ::GetFocus();
            if (focused && ::IsChild(window_, focused))
                focus_ = focused;
        } else if (HIWORD(wParam) == 0 && focus_ && ::IsWindow(focus_)) { // not while minimised
            ::SetFocus(focus_);
            return 0;
        }
        break;
    case WM_SETFOCUS:
        if (focus_ && ::IsWindow(focus_))
            ::SetFocus(focus_);
        return 0;
    case WM_CTLCOLORSTATIC: {
        const auto context = reinterpret_cast<HDC>(wParam);
        ::SetTextColor(context, ::GetSysColor(COLOR_WINDOWTEXT));
        ::SetBkColor(context, ::GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_DPICHANGED:
        // HIWORD of wParam is the new vertical density; lParam points at the suggested window
        // rectangle.
        densityChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    default:
        break;
    }
    return ::DefWindowProcW(window_, message, wParam, lParam);
}

} // namespace skrivia::win32
