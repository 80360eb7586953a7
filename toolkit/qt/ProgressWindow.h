#pragma once
// The window of long work: what is done to which file, a bar of the bytes done, how many, and
// a button "Avbryt". Esc, the button and the close box all ask to stop; once the work is past
// stopping, none of them does, and a note says why.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    ProgressWindow(QWidget* owner, const QString& caption, const QString& action);

    QProgressBar* bar() const { return bar_; }
    QPushButton* stopButton() const { return stop_; }
    QLabel* amount() const { return amount_; }
    QLabel* note() const { return note_; }

    // percent from 0 to 100, or below 0 for work whose total is not known.
    void showProgress(int percent, const QString& amount);
    void pastStopping(const QString& note);
    bool stopAsked() const { return stopAsked_; }

protected:
    void reject() override;

private:
    QLabel* action_;
    QProgressBar* bar_;
    QLabel* amount_;
    QLabel* note_;
    QPushButton* stop_;
    bool stopAsked_ = false;
};
