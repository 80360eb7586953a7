#include "Dispatch.h"

#include "ErrorBox.h"

#include <exception>

void dispatchGuarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        showErrorBox(e.what());
    } catch (...) {
        showErrorBox("Unknown error");
    }
}
