#include "GuardedApplication.h"

#include "Dispatch.h"
#include "ErrorBox.h"
#include "text/Error.h"

#include <QThread>

#include <exception>
#include <string>

namespace {

bool onTheMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// What went wrong off the main thread, for the box the main thread shows.
std::string messageOf(const std::exception_ptr& raised)
{
    try {
        std::rethrow_exception(raised);
    } catch (const std::bad_alloc&) {
        return "Text exceeds memo capacity";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    QInternal::registerCallback(QInternal::EventNotifyCallback, &deliverOffTheMainThread);
}

GuardedApplication::~GuardedApplication()
{
    QInternal::unregisterCallback(QInternal::EventNotifyCallback, &deliverOffTheMainThread);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    if (!onTheMainThread()) // delivered under deliverOffTheMainThread's catch
        return QApplication::notify(receiver, event);
    bool accepted = false;
    dispatchGuarded([&] {
        skrivia::text::refusingWhatMemoryCannotHold([&] { accepted = QApplication::notify(receiver, event); });
    });
    return accepted;
}

// Qt asks this before it delivers an event in any thread; true says it is delivered, with the
// result in delivery[2]. Off the main thread it delivers the event itself, as Qt would.
bool GuardedApplication::deliverOffTheMainThread(void** delivery)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || onTheMainThread())
        return false;
    auto* receiver = static_cast<QObject*>(delivery[0]);
    auto* event = static_cast<QEvent*>(delivery[1]);
    bool& accepted = *static_cast<bool*>(delivery[2]);
    try {
        accepted = application->QCoreApplication::notify(receiver, event);
    } catch (...) {
        accepted = false;
        try {
            QMetaObject::invokeMethod(
                application, [message = messageOf(std::current_exception())] { showErrorBox(message); },
                Qt::QueuedConnection);
        } catch (...) {
            // Not even the message could be had: the event is dropped, the program goes on.
        }
    }
    return true;
}
