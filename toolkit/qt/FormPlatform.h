#pragma once
// A form's Qt part: its window, which owns every widget of the form's components.
#include "FormWindow.h"
#include "TForm.h"

class TForm::Platform {
public:
    FormWindow& window() { return window_; }
    QWidget* clientArea() { return window_.clientArea(); }

private:
    FormWindow window_;
};
