#pragma once
// Answers for the main window's dialogs when a fault comes between a dialog and the command's
// file operation: the path is chosen as a user would, and once the dialog has taken it the
// fault is made, before the command goes on. And a record of every error box.
#include "FileDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

// True once the dialog has taken the path and the fault has been made.
inline std::shared_ptr<bool> choosePathThen(const QString& path, std::function<void()> fault)
{
    auto done = std::make_shared<bool>(false);
    answerNextModal<QFileDialog>([path, fault, done](QFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // As a user would, in the box: only text typed where the focus is deselects the file
        // the dialog offered, which would otherwise be taken instead of the path typed.
        const bool focused = QTest::qWaitFor([&] {
            dialog.activateWindow();
            name->setFocus(Qt::OtherFocusReason);
            return name->hasFocus();
        });
        if (!focused) {
            dialog.reject();
            return;
        }
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
        if (dialog.isVisible()) { // the dialog did not take the path: fail the test, do not hang it
            dialog.reject();
            return;
        }
        fault();
        *done = true;
    });
    return done;
}

// Every error box shown while it lives, each closed with its OK button as it comes.
class ErrorBoxes {
public:
    ErrorBoxes()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { closeShownBox(); });
        timer_.start(10);
    }

    const std::vector<SeenBox>& seen() const { return seen_; }

    QStringList texts() const
    {
        QStringList texts;
        for (const SeenBox& box : seen_)
            texts << box.text;
        return texts;
    }

private:
    void closeShownBox()
    {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen_.push_back({box->windowTitle(), box->text(), box->icon(), box->textFormat()});
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        }
    }

    QTimer timer_;
    std::vector<SeenBox> seen_;
};
