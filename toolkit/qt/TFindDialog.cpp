#include "TFindDialog.h"

#include "DialogPlacement.h"
#include "FindDialogWidget.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TFindDialog::TFindDialog(QWidget* owner) : QObject(owner), dialog_(new FindDialogWidget(owner))
{
    setOptions(options_);
    connect(dialog_, &FindDialogWidget::findNextClicked, this, &TFindDialog::findNext);
}

void TFindDialog::setFindText(const QString& text)
{
    dialog_->findWhat()->setText(text);
    findText_ = dialog_->findWhat()->text(); // as the text box holds it, cut to its length
}

void TFindDialog::setOptions(TFindOptions options)
{
    options_ = options;
    dialog_->wholeWord()->setChecked(options.testFlag(frWholeWord));
    dialog_->matchCase()->setChecked(options.testFlag(frMatchCase));
    (options.testFlag(frDown) ? dialog_->down() : dialog_->up())->setChecked(true);
}

// The first showing is placed like every dialog, from its laid-out size and its frame; Qt
// keeps the position of a hidden window, so every later showing comes up where the user last
// left it.
void TFindDialog::Execute()
{
    const bool first = !placed_;
    if (first) {
        dialog_->adjustSize();
        placeDialog(*dialog_);
        placed_ = true;
    }
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
    dialog_->findWhat()->selectAll();
    dialog_->findWhat()->setFocus(Qt::OtherFocusReason);
}

void TFindDialog::takeDialogState()
{
    findText_ = dialog_->findWhat()->text();
    TFindOptions options;
    options.setFlag(frDown, dialog_->down()->isChecked());
    options.setFlag(frWholeWord, dialog_->wholeWord()->isChecked());
    options.setFlag(frMatchCase, dialog_->matchCase()->isChecked());
    options_ = options;
}

void TFindDialog::findNext()
{
    takeDialogState();
    if (onFind_)
        onFind_();
}

bool TFindDialog::applyProperty(const QString& name, const DescriptionValue& value)
{
    if (name != QLatin1String("FindText"))
        return false;
    setFindText(stringValue(value));
    return true;
}

bool TFindDialog::bindEvent(const QString& event, std::function<void()> handler)
{
    if (event != QLatin1String("OnFind"))
        return false;
    onFind_ = std::move(handler);
    return true;
}
