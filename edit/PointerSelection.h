#pragma once
// What the left button does in the edit area, as a small state machine fed with the platform's
// events and the time: a click puts the caret at the point (Shift+click keeps the anchor), a
// double-click takes the word under the pointer, and a drag from either selects to the
// pointer, by whole words after a double-click. While a drag holds the pointer above or below
// the text area the view scrolls a row toward it every autoScrollInterval, whatever the rate
// of the platform's timer, and the selection follows.
#include "EditView.h"
#include "Positions.h"
#include "ViewGeometry.h"

#include <cstdint>
#include <optional>

namespace skrivia::edit {

class PointerSelection {
public:
    using Milliseconds = std::int64_t; // from any fixed start, never going back

    static constexpr Milliseconds autoScrollInterval = 50;

    explicit PointerSelection(EditView& view) : view_(view) {}

    void press(PixelPoint point, bool extend);
    void doubleClick(PixelPoint point);
    // The pointer moved with the button down; outside the area the scrolling begins at now.
    void moveTo(PixelPoint point, Milliseconds now);
    void release();

    bool dragging() const { return dragging_; }
    // The platform's timer runs while this holds, and calls tick.
    bool autoScrolling() const { return scrollSince_.has_value(); }
    // The rows due since the last scroll, each toward the pointer, and the selection to it.
    void tick(Milliseconds now);

private:
    void selectTo(PixelPoint point);

    EditView& view_;
    bool dragging_ = false;
    std::optional<Selection> wordDrag_; // the word a double-click took, while its drag lasts
    PixelPoint last_;
    std::optional<Milliseconds> scrollSince_; // when the last row due was scrolled
};

} // namespace skrivia::edit
