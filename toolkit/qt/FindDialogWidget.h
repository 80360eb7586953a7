#pragma once
// The Find dialog's window, laid out as the usual system Find dialog: the text to find, whole
// word and match case, the direction, and Find Next (the default button, disabled while the
// text is empty) and Cancel. Esc, Cancel and the close box hide it; it is never modal.
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class FindDialogWidget : public QDialog {
    Q_OBJECT
public:
    static constexpr int maxFindLength = 255;

    explicit FindDialogWidget(QWidget* owner);

    QLineEdit* findWhat() const { return findWhat_; }
    QCheckBox* wholeWord() const { return wholeWord_; }
    QCheckBox* matchCase() const { return matchCase_; }
    QRadioButton* up() const { return up_; }
    QRadioButton* down() const { return down_; }
    QPushButton* findNext() const { return findNext_; }
    QPushButton* cancel() const { return cancel_; }

signals:
    void findNextClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void createLayout();
    void retranslate();

    QLabel* findWhatLabel_;
    QLineEdit* findWhat_;
    QCheckBox* wholeWord_;
    QCheckBox* matchCase_;
    QGroupBox* direction_;
    QRadioButton* up_;
    QRadioButton* down_;
    QPushButton* findNext_;
    QPushButton* cancel_;
};
