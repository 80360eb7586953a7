#pragma once
// Long work's Win32 part: the progress window, modal over the edit area's form (which, with
// every other window of the program, is disabled meanwhile), and the busy pointer over them;
// for a search the waiting pointer alone, with only the windows' painting answered.
#include "LongWork.h"
#include "ProgressWindow.h"
#include "TaskModal.h"

#include <windows.h>

#include <memory>
#include <optional>

namespace skrivia::win32 {
class EditWindow;
class FormWindow;
}

class LongWork::Platform {
public:
    Platform(const TMemo& memo, Kind kind, Texts texts, bool stoppable);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    void show(const Shown& shown);
    void answer();
    void pastStopping();
    bool stopAsked() const;

private:
    void answerPaintingOnly();

    Texts texts_;
    skrivia::win32::FormWindow& form_;
    skrivia::win32::EditWindow& edit_;
    bool editWasHeld_;
    HCURSOR pointer_;
    int cursorHook_ = 0;
    std::optional<skrivia::win32::TaskModal> othersDisabled_;
    std::unique_ptr<skrivia::win32::ProgressWindow> window_;
};
