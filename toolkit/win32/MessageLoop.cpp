/*
 * Keeps one process-wide list of message filters and runs the thread's loop, which translates and
 * dispatches a message only when no filter has handled it.
 */
#include "MessageLoop.h"

#include "CallbackList.h"

#include <utility>

namespace skrivia::win32 {
namespace {

// One user-interface thread: the loop and its filters are the thread's.
CallbackList<bool(MSG&)>& filters()
{
    static CallbackList<bool(MSG&)> list;
    return list;
}

} // namespace

bool filterMessage(MSG& message)
{
    return filters().anyAnswers(message);
}

int addMessageFilter(MessageFilter filter)
{
    return filters().add(std::move(filter));
}

void removeMessageFilter(int id)
{
    filters().remove(id);
}

int runMessageLoop()
{
    MSG message{};
    // GetMessageW returns 0 on WM_QUIT and -1 on failure, and both end the loop.
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (filterMessage(message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return int(message.wParam);
}

} // namespace skrivia::win32
