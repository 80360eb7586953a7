#include "TFindDialog.h"

#include "DialogPlacement.h"
#include "FindDialogPlatform.h"
#include "FormPlatform.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TFindDialog::Platform::Platform(TFindDialog& component, QWidget* owner)
    : component_(component), dialog_(new FindDialogWidget(owner))
{
    connect(dialog_, &FindDialogWidget::findNextClicked, this, &Platform::findNext);
}

// The first showing is placed like every dialog, from its laid-out size and its frame; Qt
// keeps the position of a hidden window, so every later showing comes up where the user last
// left it.
void TFindDialog::Platform::show()
{
    if (!placed_) {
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

void TFindDialog::Platform::findNext()
{
    TFindOptions options;
    options.setFlag(frDown, dialog_->down()->isChecked());
    options.setFlag(frWholeWord, dialog_->wholeWord()->isChecked());
    options.setFlag(frMatchCase, dialog_->matchCase()->isChecked());
    component_.findNext(Utf8Text(dialog_->findWhat()->text().toStdString()), options);
}

TFindDialog::TFindDialog(TForm& owner)
    : platform_(std::make_unique<Platform>(*this, &owner.platform().window()))
{
    setOptions(options_);
}

TFindDialog::~TFindDialog() = default;

void TFindDialog::setFindText(const Utf8Text& text)
{
    QLineEdit& box = *platform_->dialog().findWhat();
    box.setText(QString::fromStdString(text.utf8()));
    findText_ = Utf8Text(box.text().toStdString()); // as the text box holds it, cut to its length
}

void TFindDialog::Execute()
{
    platform_->show();
}

void TFindDialog::setOptions(TFindOptions options)
{
    options_ = options;
    FindDialogWidget& dialog = platform_->dialog();
    dialog.wholeWord()->setChecked(options.testFlag(frWholeWord));
    dialog.matchCase()->setChecked(options.testFlag(frMatchCase));
    (options.testFlag(frDown) ? dialog.down() : dialog.up())->setChecked(true);
}

