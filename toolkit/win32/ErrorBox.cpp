#include "ErrorBox.h"

#include "SystemMessageBox.h"
#include "TApplication.h"
#include "WideText.h"

using skrivia::win32::wideFromUtf8;

void showErrorBox(std::string_view message)
{
    skrivia::win32::showMessageBox(::GetActiveWindow(), wideFromUtf8(withFullStop(message)),
                                   wideFromUtf8(TApplication::Title()), MB_ICONERROR);
}

void showFault(std::string_view message)
{
    skrivia::win32::showMessageBox(nullptr, wideFromUtf8(message), wideFromUtf8(TApplication::Title()),
                                   MB_ICONERROR);
}
