#pragma once
// Qt's application object with the one catch at its entry: every event and every queued call
// Qt delivers passes through it, so an exception raised in Qt's own code on the way to us (an
// accessibility adaptor's string, a clipboard's conversion, a slot Qt calls) reaches the error
// box, as what our handlers raise does, and never ends the program. Memory that cannot be had
// there means a text too large for the edit area; nothing of ours has changed by then.
//
// The main thread's events come through notify(). Qt's own threads (the D-Bus connection's,
// where a screen reader's call is read and its strings are made) are delivered without it;
// those come through the callback Qt asks before every delivery, under the same catch, and
// their error box is shown on the main thread.
#include <QApplication>

class GuardedApplication final : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    ~GuardedApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

private:
    static bool deliverOffTheMainThread(void** delivery);
};
