#pragma once
// The label's Win32 part: a static text on the form's window in the form's font, sized to its
// text: every line of a caption with line breaks, none wrapped, no "&" taken as an access key.
#include "FormWindow.h"
#include "TLabel.h"

#include <string>

class TLabel::Platform : public skrivia::win32::FormChild {
public:
    explicit Platform(skrivia::win32::FormWindow& form);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    HWND handle() const { return label_; }
    void setText(const std::wstring& text);
    void setLeft(int left);
    void setTop(int top);

    void layOut(int dpi) override;

private:
    skrivia::win32::FormWindow& form_;
    HWND label_;
    std::wstring text_;
    POINT designed_{0, 0};
};
