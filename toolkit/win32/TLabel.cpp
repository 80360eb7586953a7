/*
 * A static text control on a form, placed at its designed left and top scaled to the form's DPI
 * and sized to fit its text. It is registered as one of the form's children for as long as the
 * platform lives. Each change of text, left or top lays it out again at the form's current DPI.
 * The caption arrives as code-page text and is widened before it reaches the control.
 */
#include "TLabel.h"

#include "DpiScale.h"
#include "FormPlatform.h"
#include "LabelPlatform.h"
#include "WideText.h"

using skrivia::win32::scaled;

TLabel::Platform::Platform(skrivia::win32::FormWindow& form)
    : form_(form),
      label_(::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, 0, 0, 0,
                               form.handle(), nullptr, ::GetModuleHandleW(nullptr), nullptr))
{
    form_.addChild(*this);
}

TLabel::Platform::~Platform()
{
    form_.removeChild(*this);
    ::DestroyWindow(label_);
}

void TLabel::Platform::setText(const std::wstring& text)
{
    // The text is kept as well as handed to the control, because layOut measures from it.
    text_ = text;
    ::SetWindowTextW(label_, text_.c_str());
    layOut(form_.dpi());
}

void TLabel::Platform::setLeft(int left)
{
    designed_.x = left;
    layOut(form_.dpi());
}

void TLabel::Platform::setTop(int top)
{
    designed_.y = top;
    layOut(form_.dpi());
}

// The size is the text's in the form's font as it is now, measured as the control draws it.
void TLabel::Platform::layOut(int dpi)
{
    ::SendMessageW(label_, WM_SETFONT, WPARAM(form_.font()), TRUE);
    // An empty text keeps a zero extent, so the control shrinks to nothing and no device context
    // is needed.
    RECT extent{0, 0, 0, 0};
    if (!text_.empty()) {
        const HDC context = ::GetDC(label_);
        // The form's font must be in the context, as the control draws with it. DT_CALCRECT then
        // sets right and bottom to the text's width and height without drawing. That extent is
        // already in pixels, so only the position goes through scaled.
        const HGDIOBJ previous = ::SelectObject(context, form_.font());
        ::DrawTextW(context, text_.c_str(), int(text_.size()), &extent, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
        ::SelectObject(context, previous);
        ::ReleaseDC(label_, context);
    }
    ::SetWindowPos(label_, nullptr, scaled(designed_.x, dpi), scaled(designed_.y, dpi), extent.right, extent.bottom,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

TLabel::TLabel(TForm& owner) : platform_(std::make_unique<Platform>(owner.platform().window())) {}

TLabel::~TLabel() = default;

void TLabel::setCaption(std::string_view caption)
{
    caption_ = caption;
    platform_->setText(skrivia::win32::wideFromCodePage(caption));
}

bool TLabel::applyProperty(std::string_view name, const DescriptionValue& value)
{
    if (name == "Caption")
        setCaption(codePageValue(value));
    else if (name == "Left")
        platform_->setLeft(intValue(value));
    else if (name == "Top")
        platform_->setTop(intValue(value));
    else
        return false;
    return true;
}
