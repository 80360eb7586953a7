#include "MessageDlg.h"

#include "SystemMessageBox.h"
#include "WideText.h"

void MessageDlg(std::string_view message)
{
    skrivia::win32::showMessageBox(::GetActiveWindow(), skrivia::win32::wideFromUtf8(message), L"Error",
                                   MB_ICONERROR, skrivia::win32::BoxPlace::CentredOnScreen);
}
