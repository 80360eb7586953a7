#include "TLabel.h"

#include <QLabel>

TLabel::TLabel(QWidget* clientArea) : QObject(clientArea), label_(new QLabel(clientArea))
{
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(false);
}

void TLabel::setCaption(const QString& caption)
{
    caption_ = caption;
    QString shown = caption;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    label_->setText(shown);
    label_->adjustSize();
}

bool TLabel::applyProperty(const QString& name, const DescriptionValue& value)
{
    if (name == QLatin1String("Caption"))
        setCaption(stringValue(value));
    else if (name == QLatin1String("Left"))
        label_->move(intValue(value), label_->y());
    else if (name == QLatin1String("Top"))
        label_->move(label_->x(), intValue(value));
    else
        return false;
    return true;
}
