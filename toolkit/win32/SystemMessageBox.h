#pragma once
// The system's message box with one OK button, as the error box and the Find command's box show
// it: the text as plain text, the caption given, the icon given. Enter and Esc both press OK.
// Where asked, it opens centred on the screen rather than over its owner.
#include <windows.h>

#include <string>

namespace skrivia::win32 {

enum class BoxPlace { OverOwner, CentredOnScreen };

// Returns once OK is pressed. icon: MB_ICONERROR, MB_ICONINFORMATION or 0.
void showMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT icon,
                    BoxPlace place = BoxPlace::OverOwner);

} // namespace skrivia::win32
