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

void fill(HDC dc, const RECT& rect, int colour)
{
    ::FillRect(dc, &rect, ::GetSysColorBrush(colour));
}

} // namespace

void EditWindow::paint()
{
    PAINTSTRUCT paint{};
    const HDC screen = ::BeginPaint(window_, &paint);
    const RECT area = textArea();
    {
        const Backbuffer buffer(screen, area);
        const HDC dc = buffer.dc();
        fill(dc, area, COLOR_WINDOW);
        const HGDIOBJ before = ::SelectObject(dc, font_ ? font_ : ::GetStockObject(DEFAULT_GUI_FONT));
        ::SetBkMode(dc, TRANSPARENT);
        int top = margin_;
        for (const RowSpan& row : rows_->shownRows(std::size_t(shownRowCount()))) {
            if (top >= paint.rcPaint.bottom)
                break;
            if (top + rowHeight_ > paint.rcPaint.top)
                paintRow(dc, row, top, focused_);
            top += rowHeight_;
        }
        ::SelectObject(dc, before);
        ::BitBlt(screen, paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right - paint.rcPaint.left,
                 paint.rcPaint.bottom - paint.rcPaint.top, dc, paint.rcPaint.left, paint.rcPaint.top, SRCCOPY);
    }
    ::EndPaint(window_, &paint);
}

// The row's text, with the selection behind it while the window has the focus: the selection
// is hidden otherwise. A selected line break shows as a space's width after the row.
void EditWindow::paintRow(HDC dc, const RowSpan& row, int top, bool focused)
{
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    drawRowText(dc, row, top);
    const Selection selection = editor_->selection();
    if (!focused || selection.empty())
        return;
    const ByteOffset from = std::max(selection.start(), row.start);
    const ByteOffset to = std::min(selection.end(), row.end);
    const bool breakSelected =
        rows_->isLastRowOfLine(row.row) && selection.start() <= row.end && selection.end() > row.end;
    if (from >= to && !breakSelected)
        return;
    const int left = xOnScreen(rows_->xInRow(row, from < to ? from : row.end));
    int right = from < to ? xOnScreen(rows_->xInRow(row, to)) : left;
    if (breakSelected)
        right += spaceWidth_;
    const RECT selected{left, top, right, top + rowHeight_};
    fill(dc, selected, COLOR_HIGHLIGHT);
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, selected.left, selected.top, selected.right, selected.bottom);
    ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
    drawRowText(dc, row, top);
    ::RestoreDC(dc, saved);
}

// Every character at exactly the place the layout gives it: a run between TABs and marks is
// drawn with each character's advance, so that no glyph moves the rest of its row.
void EditWindow::drawRowText(HDC dc, const RowSpan& row, int top)
{
    const TextView text = editor_->text();
    std::wstring run;
    std::vector<INT> advances;
    edit::Subpixels runX;
    const auto flush = [&] {
        if (!run.empty())
            ::ExtTextOutW(dc, xOnScreen(runX), top, 0, nullptr, run.data(), UINT(run.size()), advances.data());
        run.clear();
        advances.clear();
    };
    edit::Subpixels x;
    for (ByteOffset i = row.start; i < row.end; ++i) {
        const unsigned char byte = text[i];
        const edit::Subpixels next = rows_->advanceFrom(x, byte);
        if (byte == '\t' || text::drawnAsMark(byte)) {
            flush();
            if (byte != '\t')
                drawMark(dc, row, i, top);
        } else {
            if (run.empty())
                runX = x;
            run += wchar_t(text::drawnCharacter(byte));
            advances.push_back(INT(xOnScreen(next) - xOnScreen(x)));
        }
        x = next;
    }
    flush();
}

// A control or unassigned byte: its value in hex in a thin box, in the row's text colour.
void EditWindow::drawMark(HDC dc, const RowSpan& row, ByteOffset at, int top)
{
    const int left = xOnScreen(rows_->xInRow(row, at));
    const int right = xOnScreen(rows_->xInRow(row, at + 1));
    RECT box{left + 1, top + 2, std::max(left + 2, right - 1), top + std::max(3, rowHeight_ - 2)};
    const HBRUSH frame = ::CreateSolidBrush(::GetTextColor(dc));
    ::FrameRect(dc, &box, frame);
    ::DeleteObject(frame);
    const HGDIOBJ before = ::SelectObject(dc, markFont_);
    const std::string label = text::markLabel(editor_->text()[at]);
    const std::wstring wide(label.begin(), label.end());
    ::DrawTextW(dc, wide.c_str(), int(wide.size()), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, before);
}

} // namespace skrivia::win32
