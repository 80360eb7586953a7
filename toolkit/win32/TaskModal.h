#pragma once
// While a modal box or dialog is up, the rest of the program waits for it: every other window
// of the thread (the Find dialog, the information windows) is disabled, as the dialog itself
// disables only its owner. They are enabled again when the scope ends.
#include <windows.h>

#include <vector>

namespace skrivia::win32 {

class TaskModal {
public:
    // owner: the window the dialog disables and enables itself; left to it.
    explicit TaskModal(HWND owner);
    ~TaskModal();
    TaskModal(const TaskModal&) = delete;
    TaskModal& operator=(const TaskModal&) = delete;

private:
    std::vector<HWND> disabled_;
};

} // namespace skrivia::win32
