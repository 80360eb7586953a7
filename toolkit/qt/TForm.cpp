#include "TForm.h"

#include "AnsiString.h"
#include "FormBuilder.h"
#include "FormPlatform.h"
#include "NativePath.h"
#include "text/Error.h"

#include <QFile>

TForm::TForm(std::string kind, EmbeddedForm description)
    : platform_(std::make_unique<Platform>()), kind_(std::move(kind)), embedded_(description)
{
}

TForm::TForm(std::string kind, std::filesystem::path descriptionFile)
    : platform_(std::make_unique<Platform>()), kind_(std::move(kind)),
      embedded_{}, descriptionFile_(std::move(descriptionFile))
{
}

TForm::~TForm() = default;

std::string TForm::descriptionText() const
{
    if (descriptionFile_.empty())
        return std::string(embedded_.text);
    QFile file(qtPath(descriptionFile_));
    if (!file.open(QIODevice::ReadOnly))
        throw skrivia::text::Error("missing window description " + descriptionFile_.string());
    return file.readAll().toStdString();
}

void TForm::build()
{
    const std::string sourceName =
        descriptionFile_.empty() ? std::string(embedded_.name) : descriptionFile_.string();
    const auto description = parseFormDescription(descriptionText(), sourceName);
    FormBuilder(*this, sourceName).build(description);
    componentsCreated();
    if (onCreate_)
        onCreate_();
}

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

TComponent* TForm::findComponent(std::string_view name) const
{
    const auto found = components_.find(name);
    return found == components_.end() ? nullptr : found->second;
}

void TForm::registerSelf(std::string name)
{
    platform_->window().setObjectName(QString::fromStdString(name));
    name_ = name;
    components_.emplace(std::move(name), this);
}

void TForm::registerComponent(std::string name, std::unique_ptr<TComponent> component)
{
    components_.emplace(std::move(name), component.get());
    owned_.push_back(std::move(component));
}

void TForm::missingComponent(std::string_view name) const
{
    const std::string source =
        descriptionFile_.empty() ? std::string(embedded_.name) : descriptionFile_.string();
    throw skrivia::text::Error(source + ": no component of that kind named " + std::string(name));
}

bool TForm::applyProperty(std::string_view name, const DescriptionValue& value)
{
    FormWindow& window = platform_->window();
    if (name == "Caption") {
        window.setWindowTitle(fromAnsi(codePageValue(value)));
    } else if (name == "Left") {
        window.move(intValue(value), window.y());
    } else if (name == "Top") {
        window.move(window.x(), intValue(value));
    } else if (name == "Width") {
        window.setDesignedWidth(intValue(value));
    } else if (name == "Height") {
        window.setDesignedHeight(intValue(value));
    } else if (name == "Color") {
        if (identifierValue(value) != "clBtnFace")
            throw skrivia::text::Error("the only window colour is clBtnFace");
        QWidget* area = window.clientArea();
        QPalette palette = area->palette();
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

bool TForm::bindEvent(std::string_view event, std::function<void()> handler)
{
    if (event != "OnCreate")
        return false;
    onCreate_ = std::move(handler);
    return true;
}
