#pragma once
// The edit control as a view sees it, once for every platform, as Scintilla's Editor and
// EditView are for its Qt and Win32 parts: where each row and byte is drawn in the text area
// and which byte a point is on, where the view scrolls (to follow the caret, by the wheel, on
// a resize), the commands a platform forwards, and when the work ahead runs and how much. A
// platform view turns its events into calls here and draws what plan() says (PaintPlan.h) with
// its own pen; it keeps only the system's caret, clipboard, input methods, timers and
// accessibility bridge.
//
// Pixels are the text area's (ViewGeometry.h); the layout's columns are subpixels
// (ViewMeasures.h), turned into pixels only here.
#include "EditCommands.h"
#include "Editor.h"
#include "FontAdvances.h"
#include "Layout.h"
#include "Positions.h"
#include "ViewGeometry.h"
#include "ViewMeasures.h"

#include <cstddef>

namespace skrivia::edit {

// What one notch of the wheel scrolls, as the platform's setting says.
struct WheelNotch {
    long rows = 3;
    bool page = false; // a page a notch instead
};

class EditView {
public:
    EditView();
    EditView(const EditView&) = delete;
    EditView& operator=(const EditView&) = delete;

    Editor& editor() { return editor_; }
    const Editor& editor() const { return editor_; }
    Layout& layout() { return layout_; }

    // ---- measures
    // The font as the platform measured it: the rows are laid out anew.
    void setFont(const MeasuredFont& font);
    // Pixels between the area's border and the text (textMarginPixels at 96 dpi).
    void setMargin(int pixels);
    // The text area's size; the first shown row keeps its first byte on screen where the
    // rows wrap anew. Says whether they did.
    bool resize(int width, int height);
    int rowHeight() const { return rowHeight_; }
    int ascent() const { return ascent_; }
    int margin() const { return margin_; }
    int spaceWidth() const { return spaceWidth_; } // a selected line break is drawn this wide
    int width() const { return width_; }
    int height() const { return height_; }
    int shownRowCount() const; // the last perhaps in part
    int fullyShownRowCount() const;
    std::size_t pageRows() const; // what Page Up and Page Down move: a row fewer than shown

    // A layout column as the area's pixel where it is drawn: whole pixels where a platform
    // places by pixel, exact where it places glyphs by fractions.
    int xOnScreen(Subpixels layoutX) const;
    double exactX(Subpixels layoutX) const;
    Subpixels layoutX(int areaX) const;

    // ---- hit-testing
    // Where a byte is drawn and how wide, and the caret: empty() when the row is not shown.
    PixelRect characterRect(ByteOffset offset);
    PixelRect caretRect();
    // Where a click or a drag puts the caret: the row under the point (the first or the last
    // where the point is above or below the text) at the point's column. Past the end of a row
    // that wraps inside a word the caret goes after its last letter, only where caretPlace asks.
    Layout::CaretPlace caretAt(PixelPoint point, bool caretPlace = true);
    ByteOffset offsetAt(PixelPoint point);
    // The byte whose cell holds the point, as a double-click takes it: the last of a wrapped
    // row past its end, and the line's end past the end of its last row.
    ByteOffset characterAt(PixelPoint point);

    // ---- scrolling
    void followCaret(); // as little as puts the caret's row among the shown ones
    void showStart();
    void scrollRows(long delta); // a scroll down stops where the text's last row is shown last
    // A wheel's turn in its units (120 a notch, Windows' and Qt's alike); a part of a notch is
    // kept for the next. Says whether the view scrolled.
    bool wheel(int delta, WheelNotch notch);

    // ---- commands
    // A key's or a menu's command, and the view follows the caret.
    CommandResult run(KeyCommand command, Clipboard& clipboard);

    // ---- the work ahead while the user pauses (Editor::workAhead)
    static constexpr int idlePauseMilliseconds = 30; // without a paint, before the first slice
    static constexpr std::size_t idleSliceBytes = std::size_t(4) << 20; // a few milliseconds
    // After a paint: whether work waits, for a timer of idlePauseMilliseconds.
    bool hasIdleWork();
    // One slice; says whether more remains, for a timer that fires at once.
    bool idleSlice();

private:
    Subpixels wrapWidth() const;
    void rewrapKeepingTop();
    PixelRect rectInRow(DisplayRow row, ByteOffset offset);
    Layout::RowWalk rowUnder(int areaY);

    Editor editor_;
    Layout layout_;
    int width_ = 1;
    int height_ = 1;
    int margin_ = textMarginPixels;
    int rowHeight_ = 1;
    int ascent_ = 1;
    int spaceWidth_ = 1;
    int wheelRemainder_ = 0;
};

} // namespace skrivia::edit
