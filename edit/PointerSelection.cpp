/*
 * Turns left-button events into selections on the view's editor. press and doubleClick start a
 * drag, moveTo and tick extend it through selectTo, and release ends it. While the pointer stays
 * above or below the area, moveTo sets scrollSince_, and tick scrolls from that time.
 */
#include "PointerSelection.h"

#include "CaretMoves.h"

namespace skrivia::edit {

void PointerSelection::press(PixelPoint point, bool extend)
{
    Editor& editor = view_.editor();
    const Layout::CaretPlace place = view_.caretAt(point);
    const ByteOffset anchor = extend ? editor.selection().anchor : place.offset;
    editor.select(anchor, place.offset, place.endsRow);
    dragging_ = true;
    // A plain press drops any word drag, so the drag that follows goes by characters.
    wordDrag_.reset();
    last_ = point;
    view_.followCaret();
}

void PointerSelection::doubleClick(PixelPoint point)
{
    Editor& editor = view_.editor();
    const Selection word = wordAround(editor.document(), view_.characterAt(point));
    editor.select(word.anchor, word.caret);
    wordDrag_ = editor.selection();
    dragging_ = true; // the button is still down: a drag from here goes by words
    last_ = point;
    view_.followCaret();
}

void PointerSelection::moveTo(PixelPoint point, Milliseconds now)
{
    if (!dragging_)
        return;
    last_ = point;
    // Only the vertical position counts: a pointer off to either side does not scroll.
    const bool outside = point.y < 0 || point.y >= view_.height();
    if (!outside)
        scrollSince_.reset();
    else if (!scrollSince_)
        scrollSince_ = now;
    selectTo(point);
}

void PointerSelection::release()
{
    dragging_ = false;
    wordDrag_.reset();
    scrollSince_.reset();
}

void PointerSelection::tick(Milliseconds now)
{
    if (!scrollSince_ || now < *scrollSince_)
        return;
    // Example: scrollSince_ 1000, now 1120, interval 50 gives 2 rows, and scrollSince_ moves to
    // 1100, so the leftover 20 ms count toward the next row and a slow timer loses no time.
    const Milliseconds rows = (now - *scrollSince_) / autoScrollInterval;
    if (rows == 0)
        return;
    *scrollSince_ += rows * autoScrollInterval;
    view_.scrollRows(last_.y < 0 ? -long(rows) : long(rows));
    // The scroll moved the text under the pointer, so the selection is taken to the same point
    // again.
    selectTo(last_);
}

void PointerSelection::selectTo(PixelPoint point)
{
    view_.editor().dragTo(view_.caretAt(point), wordDrag_);
    view_.followCaret();
}

} // namespace skrivia::edit
