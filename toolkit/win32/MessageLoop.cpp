#include "MessageLoop.h"

#include <utility>
#include <vector>

namespace skrivia::win32 {
namespace {

struct Entry {
    int id;
    MessageFilter filter;
};

// One user-interface thread: the loop and its filters are the thread's.
std::vector<Entry>& filters()
{
    static std::vector<Entry> entries;
    return entries;
}

int nextId = 1;

} // namespace

bool filterMessage(MSG& message)
{
    // A filter may remove itself or another while it runs: ask a copy.
    const std::vector<Entry> now = filters();
    for (const Entry& entry : now) {
        if (entry.filter(message))
            return true;
    }
    return false;
}

int addMessageFilter(MessageFilter filter)
{
    filters().push_back({nextId, std::move(filter)});
    return nextId++;
}

void removeMessageFilter(int id)
{
    std::erase_if(filters(), [id](const Entry& entry) { return entry.id == id; });
}

int runMessageLoop()
{
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (filterMessage(message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return int(message.wParam);
}

} // namespace skrivia::win32
