#pragma once
// The error box: modal, the application title as caption, the error icon, one OK, and the
// message as plain text. Messages are UTF-8, as what() of the errors raised.
#include <string>
#include <string_view>

// The message as shown: a full stop is added when the last character is above "." in value,
// so "Cannot open file x" ends with one and "Stream write error." is not given a second.
std::string withFullStop(std::string_view message);

void showErrorBox(std::string_view message);

// A fault of the program itself, such as a window that cannot be built: the message as it
// stands, with no full stop added.
void showFault(std::string_view message);
