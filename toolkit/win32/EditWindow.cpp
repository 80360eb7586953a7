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
        return self ? self->respond(message, wParam, lParam) : ::DefWindowProcW(window, message, wParam, lParam);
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
    : editor_(std::make_unique<Editor>()), guard_(&unguarded)
{
    rows_ = std::make_unique<Layout>(editor_->document(), LayoutMetrics{});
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

void EditWindow::perform(const std::function<void()>& command)
{
    guard_([&command] { text::refusingWhatMemoryCannotHold(command); });
}

// ---- measures and coordinates --------------------------------------------------------------

void EditWindow::setFont(HFONT font, int dpi)
{
    font_ = font;
    margin_ = ::MulDiv(edit::textMarginPixels, dpi, USER_DEFAULT_SCREEN_DPI);
    takeFontMetrics();
    ::InvalidateRect(window_, nullptr, FALSE);
}

// The layout measures each byte as the font draws its character alone, in whole pixels, and
// the painter gives every character exactly that room.
void EditWindow::takeFontMetrics()
{
    const HDC dc = ::GetDC(window_);
    const HGDIOBJ before = ::SelectObject(dc, font_ ? font_ : ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW font{};
    ::GetTextMetricsW(dc, &font);
    rowHeight_ = edit::rowHeightPixels(font.tmAscent, font.tmDescent);
    ascent_ = font.tmAscent;
    LOGFONTW mark{};
    ::GetObjectW(::GetCurrentObject(dc, OBJ_FONT), sizeof mark, &mark);
    mark.lfHeight = std::min<LONG>(-6, LONG(std::lround(-0.7 * font.tmHeight)));
    mark.lfWidth = 0;
    if (markFont_)
        ::DeleteObject(markFont_);
    markFont_ = ::CreateFontIndirectW(&mark);
    ::SelectObject(dc, markFont_);
    SIZE label{};
    ::GetTextExtentPoint32W(dc, L"00", 2, &label);
    const int markWidth = label.cx + 4;
    ::SelectObject(dc, font_ ? font_ : ::GetStockObject(DEFAULT_GUI_FONT));
    LayoutMetrics layout;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        SIZE size{};
        const wchar_t character = wchar_t(text::drawnCharacter(byte));
        ::GetTextExtentPoint32W(dc, &character, 1, &size);
        layout.advance[std::size_t(b)] = edit::subpixelsIn(text::drawnAsMark(byte) ? markWidth : int(size.cx));
    }
    SIZE space{};
    ::GetTextExtentPoint32W(dc, L" ", 1, &space);
    spaceWidth_ = std::max<int>(1, space.cx);
    layout.tabWidth = edit::subpixelsIn(std::max<int>(1, font.tmAveCharWidth * 8));
    layout.wrapWidth = wrapWidth();
    ::SelectObject(dc, before);
    ::ReleaseDC(window_, dc);
    rows_->setMetrics(layout);
    if (focused_)
        focusGained(); // a caret of the new row height
}

void EditWindow::resized()
{
    LayoutMetrics metrics = rows_->metrics();
    if (metrics.wrapWidth == wrapWidth())
        return;
    const ByteOffset top = rows_->span(rows_->firstShownRow()).start;
    metrics.wrapWidth = wrapWidth();
    rows_->setMetrics(metrics);
    rows_->setFirstShownRow(rows_->rowOf(top));
    placeCaret();
}

RECT EditWindow::textArea() const
{
    RECT area{};
    ::GetClientRect(window_, &area);
    return area;
}

edit::Subpixels EditWindow::wrapWidth() const
{
    const RECT area = textArea();
    return edit::subpixelsIn(std::max<int>(1, area.right - area.left - 2 * margin_));
}

int EditWindow::xOnScreen(edit::Subpixels layoutX) const
{
    return margin_ + edit::wholePixelsIn(layoutX);
}

edit::Subpixels EditWindow::layoutX(int screenX) const
{
    return edit::subpixelsIn(screenX - margin_);
}

int EditWindow::fullyShownRowCount() const
{
    const RECT area = textArea();
    return std::max<int>(1, (area.bottom - area.top - margin_) / rowHeight_);
}

int EditWindow::shownRowCount() const
{
    const RECT area = textArea();
    const int height = std::max<int>(0, area.bottom - area.top - margin_);
    return std::max(1, (height + rowHeight_ - 1) / rowHeight_);
}

std::size_t EditWindow::pageRows() const
{
    return std::size_t(std::max(1, shownRowCount() - 1));
}

RECT EditWindow::characterRect(ByteOffset offset)
{
    offset = editor_->document().clamp(offset);
    return rectInRow(rows_->rowOf(offset), offset);
}

// Where offset is drawn in row, and the byte after it: nothing when the row is not shown.
RECT EditWindow::rectInRow(DisplayRow row, ByteOffset offset)
{
    const auto shown = rows_->shownRows(std::size_t(shownRowCount()));
    const auto at = std::find_if(shown.begin(), shown.end(), [row](const RowSpan& span) { return span.row == row; });
    if (at == shown.end())
        return RECT{};
    const int top = margin_ + int(at - shown.begin()) * rowHeight_;
    const int left = xOnScreen(rows_->xInRow(*at, offset));
    const ByteOffset next = std::min(offset + 1, at->end);
    const int right = next > offset ? xOnScreen(rows_->xInRow(*at, next)) : left;
    return RECT{left, top, std::max(left + 1, right), top + rowHeight_};
}

RECT EditWindow::caretRect()
{
    // A caret that ends a row is drawn at that row's end, not at the next row's start.
    const RECT character = rectInRow(editor_->caretRow(*rows_), editor_->selection().caret);
    return ::IsRectEmpty(&character) ? RECT{} : RECT{character.left, character.top, character.left + 1, character.bottom};
}

Layout::CaretPlace EditWindow::caretAt(POINT point, bool caretPlace)
{
    // The margin above the first shown row belongs to it; only above the window do the rows
    // above the view begin.
    const int fromFirstRow = point.y - margin_;
    const int index = fromFirstRow >= 0 ? fromFirstRow / rowHeight_
                      : point.y >= 0    ? 0
                                        : -1 - (-point.y) / rowHeight_;
    const Layout::RowWalk walk = rows_->rowsAway(rows_->firstShownRow(), index);
    if (walk.missing > 0) // below the last row, or above the first
        return {index > 0 ? rows_->span(walk.row).end : 0};
    if (caretPlace)
        return rows_->caretAt(walk.row, layoutX(point.x));
    return {rows_->offsetAt(walk.row, layoutX(point.x))};
}

ByteOffset EditWindow::offsetAt(POINT point)
{
    return caretAt(point, false).offset;
}

// ---- commands ------------------------------------------------------------------------------

void EditWindow::run(KeyCommand command)
{
    SystemClipboard clipboard(window_, editor_->document().length());
    runCommand(command, *editor_, *rows_, pageRows(), clipboard);
    showCaret();
}

void EditWindow::showCaret()
{
    const ByteOffset caret = editor_->selection().caret;
    rows_->followCaret(editor_->caretEndsRow() && caret > 0 ? caret - 1 : caret,
                       std::size_t(std::max(1, shownRowCount() - 1)));
    refresh();
}

void EditWindow::showStart()
{
    rows_->setFirstShownRow(DisplayRow{});
    refresh();
}

void EditWindow::refresh()
{
    ::InvalidateRect(window_, nullptr, FALSE);
    placeCaret();
    automation_->tellChanges();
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
    caretMade_ = ::CreateCaret(window_, nullptr, int(std::max<DWORD>(1, width)), rowHeight_) != 0;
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
