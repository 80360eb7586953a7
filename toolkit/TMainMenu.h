#pragma once
// The menu bar of a form.
#include "TComponent.h"

#include <QObject>

class QMenuBar;
class TForm;

class TMainMenu : public QObject, public TComponent {
    Q_OBJECT
public:
    explicit TMainMenu(TForm& form);

    QMenuBar* menuBar() const { return bar_; }

    bool applyProperty(const QString&, const DescriptionValue&) override { return false; }

private:
    QMenuBar* bar_;
};
