#include "GuardedApplication.h"

#include "Dispatch.h"
#include "text/Error.h"

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    bool accepted = false;
    dispatchGuarded([&] {
        skrivia::text::refusingWhatMemoryCannotHold([&] { accepted = QApplication::notify(receiver, event); });
    });
    return accepted;
}
