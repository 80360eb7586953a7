/*
 * A plain-text, unwrapped label on the form's client area, whose caption and position come from
 * description properties.
 */
#include "TLabel.h"

#include "AnsiString.h"
#include "FormPlatform.h"
#include "LabelPlatform.h"

TLabel::TLabel(TForm& owner) : platform_(std::make_unique<Platform>(owner.platform().clientArea()))
{
    QLabel& label = platform_->label();
    label.setTextFormat(Qt::PlainText);
    label.setWordWrap(false);
}

TLabel::~TLabel() = default;

void TLabel::setCaption(std::string_view caption)
{
    caption_ = caption;
    QString shown = fromAnsi(caption);
    // CR LF breaks become LF for display, while caption_ keeps the bytes as given.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QLabel& label = platform_->label();
    label.setText(shown);
    // The label is sized to its text, as it handles no Width or Height property.
    label.adjustSize();
}

bool TLabel::applyProperty(std::string_view name, const DescriptionValue& value)
{
    QLabel& label = platform_->label();
    if (name == "Caption")
        setCaption(codePageValue(value));
    else if (name == "Left")
        label.move(intValue(value), label.y());
    else if (name == "Top")
        label.move(label.x(), intValue(value));
    else
        return false;
    return true;
}
