#include "ProgressWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLabel* plainLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText); // a file named "<b>" is shown as it is named
    return label;
}

// Whole megabytes, with a space between thousands as Swedish writes them.
QString megabytes(std::uint64_t bytes)
{
    QString digits = QString::number(bytes / (1024 * 1024));
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QChar(0x00A0));
    return digits + QStringLiteral(" MB");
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
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ProgressWindow::showBytes(std::uint64_t done, std::optional<std::uint64_t> total)
{
    if (!total) {
        bar_->setRange(0, 0); // moving, without a value
        bar_->setValue(0);    // not -1, which a screen reader would read out
        amount_->setText(megabytes(done));
        return;
    }
    bar_->setRange(0, 100);
    bar_->setValue(*total == 0 ? 100 : int(std::min<std::uint64_t>(done, *total) * 100 / *total));
    amount_->setText(megabytes(done) + QStringLiteral(" av ") + megabytes(*total));
}

void ProgressWindow::pastStopping(const QString& note)
{
    stop_->setEnabled(false);
    note_->setText(note);
    note_->show();
}

void ProgressWindow::reject()
{
    if (stop_->isEnabled())
        stopAsked_ = true;
}
