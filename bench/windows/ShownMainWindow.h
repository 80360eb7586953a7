#pragma once
// The program's main window as start-up builds it from its description, shown and with its edit
// area focused, as the user meets it. The edit area's window is the one that took the focus, so
// that this works whatever window class draws it.
#include "Unit1.h"

#include <windows.h>

#include <cstdint>
#include <memory>

class ShownMainWindow {
public:
    // Raises std::runtime_error when the edit area takes no focus.
    ShownMainWindow();
    ~ShownMainWindow();
    ShownMainWindow(const ShownMainWindow&) = delete;
    ShownMainWindow& operator=(const ShownMainWindow&) = delete;

    TForm1& form() { return *form_; }
    TMemo& memo() { return *form_->Memo1; }
    HWND edit() const { return edit_; }

    // The caret at offset, scrolled into view and painted.
    void caretTo(std::int64_t offset);
    // Makes the edit area lay out its rows anew, as after a load, by changing its width by a
    // pixel.
    void forgetLayout();

    // One character typed, as the system's keyboard input sends it, and the repaint after it.
    void type(wchar_t character);
    // Ctrl+End pressed and released, the Ctrl key held meanwhile in the thread's key state as a
    // real key press leaves it, and the repaint after it.
    void pressCtrlEnd();
    // The whole view painted again, with nothing changed before.
    void repaint();
    // A person's pause before the next action, a quarter of a second: the message loop runs as
    // it does for an idle user, so the timers of the work left for a pause come and go.
    void pauseAsAUser();

private:
    std::unique_ptr<TForm1> form_;
    HWND edit_ = nullptr;
    bool narrow_ = false;
};

// What the system would paint and dispatch next: the window's pending paint, then every message
// waiting for this thread.
void paintPending(HWND window);
