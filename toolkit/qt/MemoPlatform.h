#pragma once
// The edit area's Qt part: our own edit widget, owned by the form's client area. TMemo's rules
// speak to the edit core through it, and to the widget only to show what changed.
#include "MemoWidget.h"
#include "TMemo.h"

#include <QPointer>

class TMemo::Platform {
public:
    explicit Platform(TForm& owner);

    MemoWidget& edit() const { return *edit_; }
    skrivia::edit::Editor& editor() const { return edit_->editor(); }

    // After a change made from outside, which the view and the screen reader hear of from the
    // editor: where the view scrolls, to follow the caret or to the start.
    void showCaret() { edit_->showCaret(); }
    void showStart() { edit_->showStart(); }
    // Gives the widget the keyboard focus and activates its window.
    void focus();
    // The designed place and font.
    bool applyProperty(std::string_view name, const DescriptionValue& value);

private:
    QPointer<MemoWidget> edit_;
};
