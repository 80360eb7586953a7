/*
 * Wraps a form's window, built by its platform, and applies the properties read from its
 * description: title, position, designed size, the one allowed colour and the font. applyProperty
 * answers false for a name it does not handle, leaving that name to its caller. registerSelf
 * records the form among its components under its own name.
 */
#include "TForm.h"

#include "AnsiString.h"
#include "FormPlatform.h"
#include "text/Error.h"

TForm::TForm(std::string kind, EmbeddedForm description)
    : platform_(std::make_unique<Platform>()), kind_(std::move(kind)), embedded_(description)
{
}

// embedded_ is left empty when the description comes from a file.
TForm::TForm(std::string kind, std::filesystem::path descriptionFile)
    : platform_(std::make_unique<Platform>()), kind_(std::move(kind)),
      embedded_{}, descriptionFile_(std::move(descriptionFile))
{
}

TForm::~TForm() = default;

void TForm::Show()
{
    FormWindow& window = platform_->window();
    window.show();
    window.raise();
    window.activateWindow();
}

void TForm::Close()
{
    platform_->window().close();
}

// The window carries the form's name, so that it can be told from the other forms' windows.
void TForm::registerSelf(std::string name)
{
    platform_->window().setObjectName(QString::fromStdString(name));
    // name is copied into name_ before it is moved into components_, so this order must stay.
    name_ = name;
    components_.emplace(std::move(name), this);
}

bool TForm::applyProperty(std::string_view name, const DescriptionValue& value)
{
    FormWindow& window = platform_->window();
    if (name == "Caption") {
        window.setWindowTitle(fromAnsi(codePageValue(value)));
    } else if (name == "Left") {
        // Left and Top each move one coordinate and keep the other, so either may come first.
        window.move(intValue(value), window.y());
    } else if (name == "Top") {
        window.move(window.x(), intValue(value));
    } else if (name == "Width") {
        window.setDesignedWidth(intValue(value));
    } else if (name == "Height") {
        window.setDesignedHeight(intValue(value));
    } else if (name == "Color") {
        // Any other colour raises an error instead of being ignored.
        if (identifierValue(value) != "clBtnFace")
            throw skrivia::text::Error("the only window colour is clBtnFace");
        QWidget* area = window.clientArea();
        QPalette palette = area->palette();
        // The client area's background takes the button colour from its own palette.
        palette.setColor(QPalette::Window, palette.color(QPalette::Button));
        area->setPalette(palette);
    } else if (name == "FontName") {
        QFont f = window.font();
        f.setFamily(QString::fromStdString(stringValue(value)));
        window.setFont(f);
    } else if (name == "FontHeight") {
        QFont f = window.font();
        f.setPixelSize(intValue(value));
        window.setFont(f);
    } else {
        return false;
    }
    return true;
}
