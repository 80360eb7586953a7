#pragma once
// Qt's application object with the one catch at its entry: every event and every D-Bus call Qt
// delivers passes through notify(), so an exception raised in Qt's own code on the way to us
// (an accessibility adaptor's string, a clipboard's conversion, a slot Qt calls) reaches the
// error box, as what our handlers raise does, and never ends the program. Memory that cannot
// be had there means a text too large for the edit area; nothing of ours has changed by then.
#include <QApplication>

class GuardedApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override;
};
