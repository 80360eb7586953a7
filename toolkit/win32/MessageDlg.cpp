#include "MessageDlg.h"

#include "SystemMessageBox.h"
#include "TaskModal.h"
#include "WideText.h"

void MessageDlg(std::string_view message)
{
    const HWND owner = ::GetActiveWindow();
    const skrivia::win32::TaskModal waiting(owner);
    skrivia::win32::showMessageBox(owner, skrivia::win32::wideFromUtf8(message), L"Error",
                                   MB_ICONERROR, skrivia::win32::BoxPlace::CentredOnScreen);
}
