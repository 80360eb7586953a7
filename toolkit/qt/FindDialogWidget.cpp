/*
 * Builds the Find dialog's widgets, all owned by the dialog, arranges them in nested box layouts
 * and sets their texts, which are set again whenever the language changes. A click on Find Next is
 * passed on as the findNextClicked signal, and Cancel rejects the dialog, which hides it.
 */
#include "FindDialogWidget.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

FindDialogWidget::FindDialogWidget(QWidget* owner)
    : QDialog(owner), findWhatLabel_(new QLabel(this)), findWhat_(new QLineEdit(this)),
      wholeWord_(new QCheckBox(this)), matchCase_(new QCheckBox(this)),
      direction_(new QGroupBox(this)), up_(new QRadioButton(direction_)),
      down_(new QRadioButton(direction_)), findNext_(new QPushButton(this)),
      cancel_(new QPushButton(this))
{
    // Non-modal, so the owner window keeps taking input while the dialog is open.
    setModal(false);
    findWhatLabel_->setBuddy(findWhat_);
    findWhat_->setMaxLength(maxFindLength);
    down_->setChecked(true);
    findNext_->setDefault(true);
    // Starts disabled because the text box starts empty; the textChanged connection below then
    // enables the button exactly while there is text.
    findNext_->setEnabled(false);
    createLayout();
    // Called after the layout is built; changeEvent calls it again on a language change.
    retranslate();

    connect(findWhat_, &QLineEdit::textChanged, this,
            [this](const QString& text) { findNext_->setEnabled(!text.isEmpty()); });
    connect(findNext_, &QPushButton::clicked, this, &FindDialogWidget::findNextClicked);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// Text box and options on the left, the buttons in a column on the right.
void FindDialogWidget::createLayout()
{
    auto* directionLayout = new QHBoxLayout(direction_);
    directionLayout->addWidget(up_);
    directionLayout->addWidget(down_);

    auto* findRow = new QHBoxLayout;
    findRow->addWidget(findWhatLabel_);
    findRow->addWidget(findWhat_, 1);
    // Wide enough for about 30 average characters of the dialog's font.
    findWhat_->setMinimumWidth(fontMetrics().averageCharWidth() * 30);

    auto* checks = new QVBoxLayout;
    // The stretch above the check boxes pushes them down, level with the bottom of the Direction
    // group beside them.
    checks->addStretch(1);
    checks->addWidget(wholeWord_);
    checks->addWidget(matchCase_);

    auto* optionsRow = new QHBoxLayout;
    optionsRow->addLayout(checks);
    optionsRow->addStretch(1);
    optionsRow->addWidget(direction_);

    auto* left = new QVBoxLayout;
    left->addLayout(findRow);
    left->addLayout(optionsRow);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(findNext_);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);

    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized; its size changes only when
    // its contents do, for example with longer translated texts.
    main->setSizeConstraint(QLayout::SetFixedSize);
}

void FindDialogWidget::retranslate()
{
    setWindowTitle(tr("Find"));
    findWhatLabel_->setText(tr("Find what:"));
    wholeWord_->setText(tr("Match whole word only"));
    matchCase_->setText(tr("Match case"));
    direction_->setTitle(tr("Direction"));
    up_->setText(tr("Up"));
    down_->setText(tr("Down"));
    findNext_->setText(tr("Find Next"));
    cancel_->setText(tr("Cancel"));
}

void FindDialogWidget::changeEvent(QEvent* event)
{
    // A language change re-applies every text before the base class handles the event.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}
