/*
 * Drives the shown main window the way the system's input and message loop would. Each action
 * sends its messages straight to the focused edit window and then calls paintPending, so the
 * caller's timing includes the repaint it causes. The constructor finds that window through the
 * focus and points the Form1 global at the form for the object's lifetime.
 */
#include "ShownMainWindow.h"

#include "TApplication.h"

#include <chrono>
#include <stdexcept>

namespace {

enum class KeyBlock { main, extended }; // End is a key of the extended block

// A key message's lParam as the keyboard driver fills it: a repeat count of one, the key's scan
// code, its block, and whether the key went up.
LPARAM keyData(UINT key, KeyBlock block, bool released)
{
    const UINT scanCode = ::MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    // Repeat count one in bits 0 to 15 and the scan code from bit 16. A release also sets bit 30
    // (the key was down) and bit 31 (the key is going up).
    LPARAM data = 1 | LPARAM(scanCode) << 16;
    if (block == KeyBlock::extended)
        data |= LPARAM(1) << 24;
    if (released)
        data |= LPARAM(1) << 30 | LPARAM(1) << 31;
    return data;
}

void holdControl(bool held)
{
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    for (const int key : {VK_CONTROL, VK_LCONTROL})
        keys[key] = held ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

} // namespace

void paintPending(HWND window)
{
    ::UpdateWindow(window);
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

ShownMainWindow::ShownMainWindow() : form_(createForm<TForm1>())
{
    Form1 = form_.get();
    form_->Show();
    memo().SetFocus();
    const HWND focused = ::GetFocus();
    // No focus, or focus still on a top-level window, means no child edit area took it.
    if (!focused || ::GetAncestor(focused, GA_ROOT) == focused)
        throw std::runtime_error("the edit area did not take the focus");
    edit_ = focused;
    paintPending(edit_);
}

ShownMainWindow::~ShownMainWindow()
{
    // Cleared in the body, which runs before form_ is destroyed, so the global never outlives the
    // form.
    Form1 = nullptr;
}

void ShownMainWindow::caretTo(std::int64_t offset)
{
    memo().setSelStart(offset);
    memo().setSelLength(0);
    paintPending(edit_);
}

void ShownMainWindow::forgetLayout()
{
    RECT place{};
    ::GetWindowRect(edit_, &place);
    narrow_ = !narrow_;
    // Alternating one pixel narrower and one pixel wider keeps the width from drifting: 800, 799,
    // 800.
    const int width = place.right - place.left + (narrow_ ? -1 : 1);
    ::SetWindowPos(edit_, nullptr, 0, 0, width, place.bottom - place.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    paintPending(edit_);
}

void ShownMainWindow::type(wchar_t character)
{
    ::SendMessageW(edit_, WM_CHAR, WPARAM(character),
                   keyData(UINT(::VkKeyScanW(character) & 0xFF), KeyBlock::main, false));
    paintPending(edit_);
}

void ShownMainWindow::pressCtrlEnd()
{
    holdControl(true);
    ::SendMessageW(edit_, WM_KEYDOWN, VK_END, keyData(VK_END, KeyBlock::extended, false));
    paintPending(edit_);
    ::SendMessageW(edit_, WM_KEYUP, VK_END, keyData(VK_END, KeyBlock::extended, true));
    holdControl(false);
}

void ShownMainWindow::repaint()
{
    ::InvalidateRect(edit_, nullptr, TRUE);
    paintPending(edit_);
}

void ShownMainWindow::pauseAsAUser()
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    while (std::chrono::steady_clock::now() < end) {
        // Woken by a message or after a timer's shortest period, whichever comes first.
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, USER_TIMER_MINIMUM, QS_ALLINPUT);
        paintPending(edit_);
    }
}
