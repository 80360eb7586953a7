#pragma once
// A fixed text in a window. It sizes itself to its text, draws every line of a caption with
// line breaks, and does not wrap.
#include "TComponent.h"

#include <QObject>

class QLabel;
class QWidget;

class TLabel : public QObject, public TComponent {
    Q_OBJECT
public:
    explicit TLabel(QWidget* clientArea);

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    QLabel* widget() const { return label_; }

    bool applyProperty(const QString& name, const DescriptionValue& value) override;

private:
    QLabel* label_;
    QString caption_;
};
