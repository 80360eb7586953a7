/*
 * Shows the message as an error box owned by the active window and centred on the screen, with a
 * TaskModal held for the whole time the box is open.
 */
#include "MessageDlg.h"

#include "SystemMessageBox.h"
#include "TaskModal.h"
#include "WideText.h"

void MessageDlg(const Utf8Text& message)
{
    const HWND owner = ::GetActiveWindow();
    const skrivia::win32::TaskModal waiting(owner);
    skrivia::win32::showMessageBox(owner, skrivia::win32::wideFromUtf8(message.utf8()), L"Error",
                                   MB_ICONERROR, skrivia::win32::BoxPlace::CentredOnScreen);
}
