#pragma once
// Long work's Qt part: the progress window, modal over the edit area's window, with the busy
// pointer; for a search the pointer alone.
#include "LongWork.h"
#include "ProgressWindow.h"

#include <QPointer>

class LongWork::Platform {
public:
    Platform(const TMemo& memo, Kind kind, Texts texts, bool stoppable);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    void show(const Shown& shown);
    // Paints the windows, and, where there is a window, takes the user's input to it.
    void answer();
    void pastStopping();
    bool stopAsked() const;

private:
    Texts texts_;
    QPointer<ProgressWindow> window_;
};
