#pragma once
// The application's message loop. Before a message is dispatched, each filter is asked in the
// order added whether it is theirs: the main window's shortcuts come first, so that Ctrl+H
// reaches its menu command before the edit control sees the key, then the modeless Find
// dialog's keys (Tab, Enter, Esc).
#include <windows.h>

#include <functional>

namespace skrivia::win32 {

// True when the filter has handled the message, which is then not dispatched.
using MessageFilter = std::function<bool(MSG&)>;

// The filter stays until removed with the number returned.
int addMessageFilter(MessageFilter filter);
void removeMessageFilter(int id);

// Asks the filters about one message: true when one of them has handled it.
bool filterMessage(MSG& message);

// Runs until WM_QUIT; returns its exit code.
int runMessageLoop();

} // namespace skrivia::win32
