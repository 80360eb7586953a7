/*
 * Shows an error message box titled with the application's title. showErrorBox gives it the active
 * window as owner and adds a full stop to the message, while showFault shows it with no owner and
 * the message as given.
 */
#include "ErrorBox.h"

#include "SystemMessageBox.h"
#include "TApplication.h"
#include "TaskModal.h"
#include "WideText.h"

using skrivia::win32::wideFromUtf8;

void showErrorBox(std::string_view message)
{
    const HWND owner = ::GetActiveWindow();
    const skrivia::win32::TaskModal waiting(owner);
    skrivia::win32::showMessageBox(owner, wideFromUtf8(withFullStop(message)),
                                   wideFromUtf8(TApplication::Title()), MB_ICONERROR);
}

// No owner window, and the message is shown exactly as passed, with no full stop added.
void showFault(std::string_view message)
{
    const skrivia::win32::TaskModal waiting(nullptr);
    skrivia::win32::showMessageBox(nullptr, wideFromUtf8(message), wideFromUtf8(TApplication::Title()),
                                   MB_ICONERROR);
}
