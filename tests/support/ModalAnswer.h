#pragma once
// Answers a modal dialog the way a user would: a timer waits for the dialog to become the active
// modal widget while its own event loop runs, then hands it to the answer.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

template <typename Dialog>
std::shared_ptr<bool> answerNextModal(std::function<void(Dialog&)> answer, int timeoutMs = 10000)
{
    auto answered = std::make_shared<bool>(false);
    auto* timer = new QTimer(qApp);
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        *waited += 10;
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            *answered = true;
            answer(*dialog);
        } else if (*waited > timeoutMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
    return answered;
}
