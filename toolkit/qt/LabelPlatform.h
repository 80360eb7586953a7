#pragma once
// The label's Qt part: a plain-text QLabel on the form's client area, which owns it.
#include "TLabel.h"

#include <QLabel>
#include <QPointer>

class TLabel::Platform {
public:
    explicit Platform(QWidget* clientArea) : label_(new QLabel(clientArea)) {}

    QLabel& label() const { return *label_; }

private:
    QPointer<QLabel> label_;
};
