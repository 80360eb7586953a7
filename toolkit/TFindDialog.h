#pragma once
// The Find dialog component. Execute() shows the dialog without blocking the window; each
// Find Next copies the dialog's text into FindText and its check boxes and direction into
// Options, then raises OnFind. Text, options and position stay from one showing to the next.
#include "TComponent.h"

#include <QFlags>
#include <QObject>

#include <functional>

class FindDialogWidget;
class QWidget;

enum TFindOption : unsigned {
    frDown = 0x1,
    frWholeWord = 0x2,
    frMatchCase = 0x4,
};
Q_DECLARE_FLAGS(TFindOptions, TFindOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFindOptions)

class TFindDialog : public QObject, public TComponent {
    Q_OBJECT
public:
    explicit TFindDialog(QWidget* owner);

    QString FindText() const { return findText_; }
    void setFindText(const QString& text);
    TFindOptions Options() const { return options_; }
    void setOptions(TFindOptions options);

    // Shows the dialog, or brings it to the top when it is already shown.
    void Execute();

    FindDialogWidget* dialog() const { return dialog_; }

    bool applyProperty(const QString& name, const DescriptionValue& value) override;
    bool bindEvent(const QString& event, std::function<void()> handler) override;

private:
    void findNext();
    void takeDialogState();

    FindDialogWidget* dialog_;
    QString findText_;
    TFindOptions options_ = frDown;
    std::function<void()> onFind_;
    bool placed_ = false; // shown before: it opens again where it was closed
};
