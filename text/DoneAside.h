#pragma once
// A call the window cannot cut into pieces (a file's sync to its disk can take seconds for a
// large save) run on a thread of its own, so that the window's thread goes on answering
// meanwhile.
#include <chrono>
#include <functional>
#include <future>

namespace skrivia::text {

// Runs work aside and, until it is done, between every wait of the given length; gives what
// work gave. Whatever between raises is raised only once work is done, for work may use what
// the caller holds.
template <typename Work>
auto doneAside(Work work, const std::function<void()>& between, std::chrono::milliseconds wait)
{
    auto running = std::async(std::launch::async, std::move(work));
    // The future of std::async waits for its work when it goes, raised past or not.
    while (running.wait_for(wait) != std::future_status::ready)
        between();
    return running.get();
}

} // namespace skrivia::text
