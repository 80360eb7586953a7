#pragma once
// An error message for the user: a modal box in the middle of the screen with the caption
// "Error", the error icon and one OK, which Enter and Esc both press. The message is shown as
// plain text, so that a search text or a path in it shows exactly as given.
#include "Utf8Text.h"

void MessageDlg(const Utf8Text& message);
