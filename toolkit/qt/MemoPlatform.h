#pragma once
// The edit area's Qt part: our own edit widget, owned by the form's client area.
#include "MemoWidget.h"
#include "TMemo.h"

#include <QPointer>

class TMemo::Platform {
public:
    explicit Platform(QWidget* clientArea) : edit_(new MemoWidget(clientArea)) {}

    MemoWidget& edit() const { return *edit_; }

private:
    QPointer<MemoWidget> edit_;
};
