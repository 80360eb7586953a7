#pragma once
// The Find dialog's Qt part: our own dialog window, owned by the form's window, which hands
// each Find Next with the dialog's state to the component.
#include "FindDialogWidget.h"
#include "TFindDialog.h"

#include <QObject>
#include <QPointer>

class TFindDialog::Platform : public QObject {
public:
    Platform(TFindDialog& component, QWidget* owner);

    FindDialogWidget& dialog() const { return *dialog_; }
    void show();

private:
    void findNext();

    TFindDialog& component_;
    QPointer<FindDialogWidget> dialog_;
    bool placed_ = false; // shown before: it opens again where it was closed
};
