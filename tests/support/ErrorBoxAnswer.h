#pragma once
// Answers the next error box with OK, as a user would, and keeps what it said: empty until
// one came.
#include "ModalAnswer.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QString>

#include <memory>

inline std::shared_ptr<QString> answerNextErrorBox(int timeoutMs = 5000)
{
    auto shown = std::make_shared<QString>();
    answerNextModal<QMessageBox>(
        [shown](QMessageBox& box) {
            *shown = box.text();
            box.button(QMessageBox::Ok)->click();
        },
        timeoutMs);
    return shown;
}
