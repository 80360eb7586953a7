// The edit window's drawing, double-buffered: the shown rows, the selection behind them while
// the window has the focus, a control byte's mark. The system caret draws itself.
#include "EditWindow.h"

#include "edit/Editor.h"
#include "edit/Layout.h"
#include "text/ShownBytes.h"

#include <algorithm>
#include <string>
#include <vector>

namespace skrivia::win32 {

using namespace skrivia::edit;

namespace {

// A bitmap the size of the window to draw into, copied to the screen at once.
class Backbuffer {
public:
    Backbuffer(HDC screen, const RECT& area)
        : dc_(::CreateCompatibleDC(screen)),
          bitmap_(::CreateCompatibleBitmap(screen, std::max<int>(1, area.right), std::max<int>(1, area.bottom))),
          before_(::SelectObject(dc_, bitmap_))
    {
    }
    ~Backbuffer()
    {
        ::SelectObject(dc_, before_);
        ::DeleteObject(bitmap_);
        ::DeleteDC(dc_);
    }
    Backbuffer(const Backbuffer&) = delete;
    Backbuffer& operator=(const Backbuffer&) = delete;
    HDC dc() const { return dc_; }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ before_;
};

// BeginPaint and EndPaint as a pair, even when a paint fails half way: the frame is dropped,
// not asked for again at once.
class PaintScope {
public:
    explicit PaintScope(HWND window) : window_(window), dc_(::BeginPaint(window, &paint_)) {}
    ~PaintScope() { ::EndPaint(window_, &paint_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC dc() const { return dc_; }
    const RECT& dirty() const { return paint_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

void fill(HDC dc, const RECT& rect, int colour)
{
    ::FillRect(dc, &rect, ::GetSysColorBrush(colour));
}

} // namespace

void EditWindow::paint()
{
    const PaintScope paint(window_);
    const RECT& dirty = paint.dirty();
    RECT area{};
    ::GetClientRect(window_, &area);
    const PaintPlan plan = planPaint(*view_, dirty.top, dirty.bottom, focused_);
    const Backbuffer buffer(paint.dc(), area);
    const HDC dc = buffer.dc();
    fill(dc, area, COLOR_WINDOW);
    const HGDIOBJ before = ::SelectObject(dc, font_ ? font_ : ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    for (const RowPaint& row : plan.rows)
        paintRow(dc, plan, row);
    ::SelectObject(dc, before);
    ::BitBlt(paint.dc(), dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, dc, dirty.left,
             dirty.top, SRCCOPY);
}

// The row's text, then its selected part again in the selection's colours over their fill.
void EditWindow::paintRow(HDC dc, const PaintPlan& plan, const RowPaint& row)
{
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    drawRowText(dc, plan, row);
    if (!row.selected)
        return;
    const RECT selected{row.selected->left, row.selected->top, row.selected->right, row.selected->bottom};
    fill(dc, selected, COLOR_HIGHLIGHT);
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, selected.left, selected.top, selected.right, selected.bottom);
    ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
    drawRowText(dc, plan, row);
    ::RestoreDC(dc, saved);
}

// Each run where the plan puts it, each character with its own advance in whole pixels, so
// that no glyph moves the rest of its row.
void EditWindow::drawRowText(HDC dc, const PaintPlan& plan, const RowPaint& row)
{
    const TextView text = editor().text();
    std::wstring characters;
    std::vector<INT> advances;
    for (const TextRun& run : plan.runsOf(row)) {
        characters.clear();
        advances.clear();
        edit::Subpixels x = run.x;
        for (ByteOffset i = run.start; i < run.end; ++i) {
            const edit::Subpixels next = rows().advanceFrom(x, text[i]);
            characters += wchar_t(text::drawnCharacter(text[i]));
            advances.push_back(INT(view_->xOnScreen(next) - view_->xOnScreen(x)));
            x = next;
        }
        ::ExtTextOutW(dc, view_->xOnScreen(run.x), row.top, 0, nullptr, characters.data(),
                      UINT(characters.size()), advances.data());
    }
    for (const MarkBox& mark : plan.marksOf(row))
        drawMark(dc, mark);
}

// A control or unassigned byte: its value in hex in a thin box, in the row's text colour.
void EditWindow::drawMark(HDC dc, const MarkBox& mark)
{
    RECT box{mark.box.left, mark.box.top, mark.box.right, mark.box.bottom};
    const HBRUSH frame = ::CreateSolidBrush(::GetTextColor(dc));
    ::FrameRect(dc, &box, frame);
    ::DeleteObject(frame);
    const HGDIOBJ before = ::SelectObject(dc, markFont_);
    const std::string label = text::markLabel(editor().text()[mark.at]);
    const std::wstring wide(label.begin(), label.end());
    ::DrawTextW(dc, wide.c_str(), int(wide.size()), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, before);
}

} // namespace skrivia::win32
