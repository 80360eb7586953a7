/*
 * Runs one handler and turns what it raises into an error box, except stopped work, which ends
 * silently.
 */
#include "Dispatch.h"

#include "ErrorBox.h"
#include "LongWork.h"

#include <exception>

void dispatchGuarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const WorkStopped&) {
        // the user stopped it: nothing to tell
    } catch (const std::exception& e) {
        showErrorBox(e.what());
    } catch (...) {
        showErrorBox("Unknown error");
    }
}
