#pragma once
// An error message for the user: a modal box in the middle of the screen with the caption
// "Error", the error icon and one OK, which Enter and Esc both press. The message (UTF-8) is
// shown as plain text, so that a search text or a path in it shows exactly as given.
#include <string_view>

void MessageDlg(std::string_view message);
