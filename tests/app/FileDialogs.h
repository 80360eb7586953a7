#pragma once
// Answers for the modal dialogs the file commands open, given as a user would give them.
#include "ModalAnswer.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
};

// Types the path into the file dialog's name box and presses Enter; records what it offered.
// A dialog that does not close on it is cancelled, so the command sees no file.
inline std::shared_ptr<bool> choosePath(const QString& path, QString* offered = nullptr)
{
    return answerNextModal<QFileDialog>([path, offered](QFileDialog& dialog) {
        if (offered)
            *offered = dialog.selectedFiles().value(0);
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
        if (dialog.isVisible()) // the dialog did not take the path: fail the test, do not hang it
            dialog.reject();
    });
}

inline std::shared_ptr<bool> cancelFileDialog()
{
    return answerNextModal<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
}

inline std::shared_ptr<bool> readErrorBox(SeenBox& seen)
{
    return answerNextModal<QMessageBox>([&seen](QMessageBox& box) {
        seen = {box.windowTitle(), box.text(), box.icon(), box.textFormat()};
        box.button(QMessageBox::Ok)->click();
    });
}
