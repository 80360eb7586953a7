// The edit window itself: its class, its procedure, its measures and coordinates, the commands
// and the system caret.
#include "EditWindow.h"

#include "EditAutomation.h"
#include "EditAutomationApi.h"
#include "SystemClipboard.h"
#include "edit/EditCommands.h"
#include "edit/Editor.h"
#include "edit/Layout.h"
#include "text/Error.h"
#include "text/ShownBytes.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace skrivia::win32 {

using namespace skrivia::edit;

namespace {


// A command that nobody guards still never lets an error through the system's loop.
void unguarded(const std::function<void()>& command)
{
    try {
        command();
    } catch (...) {
        ::MessageBeep(MB_ICONERROR);
    }
}

} // namespace

struct EditWindowProcedure {
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE) {
            const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            auto* self = static_cast<EditWindow*>(creation->lpCreateParams);
            self->window_ = window;
            ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
        auto* self = reinterpret_cast<EditWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (!self)
            return ::DefWindowProcW(window, message, wParam, lParam);
        // The one catch of the edit window: nothing it raises crosses into the system's loop.
        try {
            return self->respond(message, wParam, lParam);
        } catch (...) {
            return self->failed(message, wParam, lParam, std::current_exception());
        }
    }

    static void registerClass()
    {
        static const bool registered = [] {
            WNDCLASSEXW kind{};
            kind.cbSize = sizeof kind;
            kind.style = CS_DBLCLKS;
            kind.lpfnWndProc = &procedure;
            kind.hInstance = ::GetModuleHandleW(nullptr);
            kind.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32513)); // IDC_IBEAM
            kind.lpszClassName = EditWindow::className;
            return ::RegisterClassExW(&kind) != 0;
        }();
        (void)registered;
    }
};

EditWindow::EditWindow(HWND parent, int id)
    : view_(std::make_unique<EditView>()), pointer_(*view_), guard_(&unguarded)
{
    editor().addObserver(this);
    automation_ = std::make_unique<EditAutomation>(*this, automationApi());
    EditWindowProcedure::registerClass();
    // The class's own style bits say what a text box's would: several lines, Enter kept.
    ::CreateWindowExW(WS_EX_CLIENTEDGE, className, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN,
                      0, 0, 0, 0, parent,
                      reinterpret_cast<HMENU>(INT_PTR(id)), ::GetModuleHandleW(nullptr), this);
    takeFontMetrics();
}

EditWindow::~EditWindow()
{
    automation_->disconnect();
    if (window_) {
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        ::DestroyWindow(window_);
    }
    if (markFont_)
        ::DeleteObject(markFont_);
}

// ---- measures and coordinates --------------------------------------------------------------

void EditWindow::setFont(HFONT font, int dpi)
{
    font_ = font;
    view_->setMargin(::MulDiv(edit::textMarginPixels, dpi, USER_DEFAULT_SCREEN_DPI));
    takeFontMetrics();
    ::InvalidateRect(window_, nullptr, FALSE);
}

// Each byte's character as the font draws it alone, in whole pixels: the painter gives every
// character exactly that room.
void EditWindow::takeFontMetrics()
{
    const HDC dc = ::GetDC(window_);
    const HGDIOBJ before = ::SelectObject(dc, font_ ? font_ : ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW font{};
    ::GetTextMetricsW(dc, &font);
    MeasuredFont measured;
    measured.rowHeight = edit::rowHeightPixels(font.tmAscent, font.tmDescent);
    measured.ascent = font.tmAscent;
    measured.averageCharacterWidth = font.tmAveCharWidth;
    LOGFONTW mark{};
    ::GetObjectW(::GetCurrentObject(dc, OBJ_FONT), sizeof mark, &mark);
    mark.lfHeight = std::min<LONG>(-minimumMarkPixels, LONG(std::lround(-markFaceScale * font.tmHeight)));
    mark.lfWidth = 0;
    if (markFont_)
        ::DeleteObject(markFont_);
    markFont_ = ::CreateFontIndirectW(&mark);
    ::SelectObject(dc, markFont_);
    SIZE label{};
    ::GetTextExtentPoint32W(dc, L"00", 2, &label);
    measured.markLabelWidth = label.cx;
    ::SelectObject(dc, font_ ? font_ : ::GetStockObject(DEFAULT_GUI_FONT));
    for (int b = 0; b < 256; ++b) {
        SIZE size{};
        const wchar_t character = wchar_t(text::drawnCharacter(static_cast<unsigned char>(b)));
        ::GetTextExtentPoint32W(dc, &character, 1, &size);
        measured.characterWidth[std::size_t(b)] = size.cx;
    }
    ::SelectObject(dc, before);
    ::ReleaseDC(window_, dc);
    resized();
    view_->setFont(measured);
    if (focused_)
        focusGained(); // a caret of the new row height
}

void EditWindow::resized()
{
    RECT area{};
    ::GetClientRect(window_, &area);
    if (view_->resize(area.right - area.left, area.bottom - area.top))
        placeCaret();
}

int EditWindow::shownRowCount() const
{
    return view_->shownRowCount();
}

namespace {

RECT rectOf(const PixelRect& rect)
{
    return rect.empty() ? RECT{} : RECT{rect.left, rect.top, rect.right, rect.bottom};
}

} // namespace

RECT EditWindow::characterRect(ByteOffset offset)
{
    return rectOf(view_->characterRect(offset));
}

RECT EditWindow::caretRect()
{
    return rectOf(view_->caretRect());
}

ByteOffset EditWindow::offsetAt(POINT point)
{
    return view_->offsetAt({point.x, point.y});
}

// ---- commands ------------------------------------------------------------------------------

void EditWindow::run(KeyCommand command)
{
    SystemClipboard clipboard(window_, editor().document().size());
    view_->run(command, clipboard);
    refresh();
}

void EditWindow::showCaret()
{
    view_->followCaret();
    refresh();
}

void EditWindow::showStart()
{
    view_->showStart();
    refresh();
}

void EditWindow::refresh()
{
    ::InvalidateRect(window_, nullptr, FALSE);
    placeCaret();
}

// Whatever changed the text or the selection is drawn anew, and the system caret goes where the
// core's is; where the view scrolls is for the command to say.
void EditWindow::editorChanged(const EditorChange&) noexcept
{
    try {
        refresh();
    } catch (...) {
        // Without memory to find the caret's row it stays where it was until the next paint.
    }
}

// ---- the system caret ----------------------------------------------------------------------

// The system's own caret, so that the magnifier, the on-screen keyboard and input methods
// follow it as they follow a text box's; it blinks at the system's rate.
void EditWindow::focusGained()
{
    focused_ = true;
    DWORD width = 1;
    ::SystemParametersInfoW(SPI_GETCARETWIDTH, 0, &width, 0);
    if (caretMade_)
        ::DestroyCaret();
    caretMade_ = ::CreateCaret(window_, nullptr, int(std::max<DWORD>(1, width)), view_->rowHeight()) != 0;
    placeCaret();
    ::ShowCaret(window_);
    ::InvalidateRect(window_, nullptr, FALSE); // the selection shows again
}

void EditWindow::focusLost()
{
    focused_ = false;
    if (caretMade_)
        ::DestroyCaret();
    caretMade_ = false;
    ::InvalidateRect(window_, nullptr, FALSE);
}

void EditWindow::placeCaret()
{
    if (!caretMade_)
        return;
    const RECT caret = caretRect();
    if (::IsRectEmpty(&caret))
        ::SetCaretPos(-1000, -1000); // its row is not shown
    else
        ::SetCaretPos(caret.left, caret.top);
    placeCompositionWindow();
}

} // namespace skrivia::win32
