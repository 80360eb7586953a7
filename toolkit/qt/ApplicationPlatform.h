#pragma once
// The application's Qt part: Qt's application object, set up as the windows expect it, and
// the watch on the main window whose closing ends the main loop.
#include "GuardedApplication.h"
#include "TApplication.h"

#include <QApplication>
#include <QWidget>

class TApplication::Platform : public QObject {
public:
    Platform(int& argc, char** argv, const QString& title);

    void watchMainWindow(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void keepNoSettings();
    GuardedApplication qt_;
    QWidget* mainWindow_ = nullptr;
};
