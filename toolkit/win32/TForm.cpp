/*
 * Backs a designed form with a window of the kind named, described either by a description built
 * into the program or by one in a file. applyProperty sets the form-level properties on that
 * window and returns false for a name it doesn't know, leaving that name to the caller.
 */
#include "TForm.h"

#include "FormPlatform.h"
#include "WideText.h"
#include "text/Error.h"

using skrivia::win32::wideFromCodePage;
using skrivia::win32::wideFromUtf8;

TForm::TForm(std::string kind, EmbeddedForm description)
    : platform_(std::make_unique<Platform>(wideFromUtf8(kind))), kind_(std::move(kind)), embedded_(description)
{
}

TForm::TForm(std::string kind, std::filesystem::path descriptionFile)
    : platform_(std::make_unique<Platform>(wideFromUtf8(kind))), kind_(std::move(kind)),
      embedded_{}, descriptionFile_(std::move(descriptionFile))
{
}

TForm::~TForm() = default;

void TForm::Show()
{
    platform_->window().show();
}

void TForm::Close()
{
    platform_->window().close();
}

void TForm::registerSelf(std::string name)
{
    name_ = name;
    // The form is one of its own components, found by its name like the rest.
    components_.emplace(std::move(name), this);
}

bool TForm::applyProperty(std::string_view name, const DescriptionValue& value)
{
    skrivia::win32::FormWindow& window = platform_->window();
    if (name == "Caption") {
        window.setCaption(wideFromCodePage(codePageValue(value)));
    } else if (const auto field = skrivia::win32::designedField(name)) {
        window.setDesigned(field, intValue(value));
    } else if (name == "Color") {
        // The window class paints the button face already.
        if (identifierValue(value) != "clBtnFace")
            throw skrivia::text::Error("the only window colour is clBtnFace");
    } else if (name == "FontName") {
        window.setFontName(wideFromUtf8(stringValue(value)));
    } else if (name == "FontHeight") {
        window.setFontHeight(intValue(value));
    } else {
        // An unknown name is not an error here; returning false hands it back to the caller.
        return false;
    }
    return true;
}
