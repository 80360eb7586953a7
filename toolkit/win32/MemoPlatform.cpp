/*
 * Ties the edit window to its form: it is made as a child window with its own control id,
 * registered with the form for layout and as its focus control, and placed and given its own font
 * from the description's values at the form's density.
 */
#include "MemoPlatform.h"

#include "Dispatch.h"
#include "DpiScale.h"
#include "FormPlatform.h"
#include "WideText.h"

namespace {

constexpr int editId = 100;

} // namespace

TMemo::Platform::Platform(TForm& owner)
    : form_(owner.platform().window()), edit_(form_.handle(), editId)
{
    edit_.setGuard(&dispatchGuarded);
    form_.addChild(*this);
    form_.setFocusControl(edit_.handle());
}

TMemo::Platform::~Platform()
{
    form_.removeChild(*this);
    // The focus control is cleared, so the form no longer restores focus to the edit window's
    // handle.
    form_.setFocusControl(nullptr);
}

void TMemo::Platform::focus()
{
    ::SetForegroundWindow(form_.handle());
    ::SetFocus(edit_.handle());
}

bool TMemo::Platform::applyProperty(std::string_view name, const DescriptionValue& value)
{
    // A known property lays the edit window out again at once; an unknown name returns false and
    // changes nothing.
    if (const auto field = skrivia::win32::designedField(name))
        designed_.*field = intValue(value);
    else if (name == "FontName")
        fontName_ = skrivia::win32::wideFromUtf8(stringValue(value));
    else if (name == "FontHeight")
        fontHeight_ = intValue(value);
    else
        return false;
    layOut(form_.dpi());
    return true;
}

// Its own font, not the form's; its place stays where it is designed when the window is resized.
void TMemo::Platform::layOut(int dpi)
{
    font_.make(fontName_, fontHeight_, dpi);
    edit_.setFont(font_.handle(), dpi);
    skrivia::win32::placeScaled(edit_.handle(), designed_, dpi);
}
