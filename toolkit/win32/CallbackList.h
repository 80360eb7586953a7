#pragma once
// Callbacks asked in the order added until one answers true, on every message of a window or of
// the loop: asking copies nothing but the one being asked. One removed while the list is being
// asked (its owner gone in a handler) is only marked, and dropped once the asking ends; one
// added meanwhile is asked from the next time on.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace skrivia::win32 {

template <typename Signature> class CallbackList;

template <typename... Arguments> class CallbackList<bool(Arguments...)> {
public:
    using Callback = std::function<bool(Arguments...)>;

    // The callback stays until removed with the number returned.
    int add(Callback callback)
    {
        entries_.push_back({nextId_, std::move(callback)});
        return nextId_++;
    }

    void remove(int id)
    {
        for (Entry& entry : entries_) {
            if (entry.id == id)
                entry.callback = nullptr;
        }
        if (asking_ == 0)
            dropRemoved();
    }

    bool anyAnswers(Arguments... arguments)
    {
        ++asking_;
        bool answered = false;
        for (std::size_t i = 0, end = entries_.size(); i < end && !answered; ++i) {
            if (!entries_[i].callback)
                continue;
            // The list may grow while the callback runs, and move the entry it is in.
            const Callback callback = entries_[i].callback;
            answered = callback(arguments...);
        }
        if (--asking_ == 0)
            dropRemoved();
        return answered;
    }

private:
    struct Entry {
        int id;
        Callback callback;
    };

    void dropRemoved()
    {
        std::erase_if(entries_, [](const Entry& entry) { return !entry.callback; });
    }

    std::vector<Entry> entries_;
    int nextId_ = 1;
    int asking_ = 0;
};

} // namespace skrivia::win32
