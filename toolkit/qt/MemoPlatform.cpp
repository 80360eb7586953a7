/*
 * Creates the edit widget in the form's client area, gives it focus, and applies the form
 * description's place and font properties to it.
 */
#include "MemoPlatform.h"

#include "FormPlatform.h"

#include <QFont>

TMemo::Platform::Platform(TForm& owner) : edit_(new MemoWidget(owner.platform().clientArea()))
{
    edit_->setFocus();
}

void TMemo::Platform::focus()
{
    edit_->window()->activateWindow();
    edit_->setFocus(Qt::OtherFocusReason);
}

// Left, Top, Width and Height each change one coordinate and keep the others; any other name
// changes nothing and returns false.
bool TMemo::Platform::applyProperty(std::string_view name, const DescriptionValue& value)
{
    MemoWidget& edit = *edit_;
    if (name == "Left") {
        edit.move(intValue(value), edit.y());
    } else if (name == "Top") {
        edit.move(edit.x(), intValue(value));
    } else if (name == "Width") {
        edit.resize(intValue(value), edit.height());
    } else if (name == "Height") {
        edit.resize(edit.width(), intValue(value));
    } else if (name == "FontName") {
        QFont f = edit.font();
        f.setFamily(QString::fromStdString(stringValue(value)));
        edit.setFont(f);
    } else if (name == "FontHeight") {
        QFont f = edit.font();
        f.setPixelSize(intValue(value));
        edit.setFont(f);
    } else {
        return false;
    }
    return true;
}
