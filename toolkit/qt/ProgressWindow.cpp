/*
 * A modal progress window: an action label, a bar, a row with the amount and a stop button, and a
 * note that stays hidden until needed. The worker calls showProgress as it goes and polls
 * stopAsked. Esc, the close box and the button all arrive at reject, which only records the
 * request and never closes the window. After pastStopping disables the button, the request is no
 * longer recorded.
 */
#include "ProgressWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* plainLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText); // a file named "<b>" is shown as it is named
    return label;
}

} // namespace

ProgressWindow::ProgressWindow(QWidget* owner, const QString& caption, const QString& action)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      action_(plainLabel(this)), bar_(new QProgressBar(this)), amount_(plainLabel(this)),
      note_(plainLabel(this)), stop_(new QPushButton(QStringLiteral("Avbryt"), this))
{
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    action_->setText(action);
    action_->setMinimumWidth(320);
    bar_->setAccessibleName(action);
    bar_->setTextVisible(false);
    note_->setWordWrap(true);
    note_->hide();
    stop_->setDefault(true);
    connect(stop_, &QPushButton::clicked, this, &ProgressWindow::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(amount_);
    buttons->addStretch();
    buttons->addWidget(stop_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(action_);
    layout->addWidget(bar_);
    layout->addWidget(note_);
    layout->addLayout(buttons);
    // The window keeps its layout's size, growing when the note appears.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ProgressWindow::showProgress(int percent, const QString& amount)
{
    if (percent < 0) {
        bar_->setRange(0, 0); // moving, without a value
        bar_->setValue(0);    // not -1, which a screen reader would read out
    } else {
        bar_->setRange(0, 100);
        bar_->setValue(percent);
    }
    amount_->setText(amount);
}

void ProgressWindow::pastStopping(const QString& note)
{
    stop_->setEnabled(false);
    note_->setText(note);
    note_->show();
}

// Does not call QDialog::reject, so the window stays open until its owner closes it.
void ProgressWindow::reject()
{
    // Once pastStopping has disabled the button, a later Esc or close box leaves stopAsked as it
    // was.
    if (stop_->isEnabled())
        stopAsked_ = true;
}
