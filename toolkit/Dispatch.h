#pragma once
// The one place that calls event handlers and catches what they raise: an error ends its
// handler, shows in the error box, and the main loop goes on. No exception ever travels
// through the platform's event loop. Work that the user stopped (WorkStopped) ends its
// handler without a box.
#include <functional>

void dispatchGuarded(const std::function<void()>& handler);
