#pragma once
// The file dialogs' Qt part: the window a dialog opens over and what it is for; the dialog
// itself is made for each showing.
#include "TFileDialog.h"

#include <QFileDialog>
#include <QPointer>
#include <QStringList>

class TFileDialog::Platform {
public:
    Platform(QWidget* owner, QFileDialog::AcceptMode mode) : owner_(owner), mode_(mode) {}

    QWidget* owner() const { return owner_; }
    QFileDialog::AcceptMode mode() const { return mode_; }

private:
    QPointer<QWidget> owner_;
    QFileDialog::AcceptMode mode_;
};

// The entries as the dialog lists them.
QStringList qtNameFilters(const TFileDialog& dialog);
