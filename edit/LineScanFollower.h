#pragma once
// The line starts of a file found while it is read, on a thread of its own that follows the
// read (text/ReadFollower.h): the load then has them soon after its last byte is in, rather than
// a scan of the whole text later. Where the scan has fallen behind the read (a text of many short
// lines), the caller's thread scans the second half of what is left once the read is over. The breaks it counts on the way are the count the load puts
// to its limit. A small file is not followed: a thread costs more than it saves there.
#include "LineStarts.h"
#include "text/ReadFollower.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace skrivia::edit {

class LineScanFollower final : public text::ReadFollower {
public:
    // A text of fewer than followFrom bytes is not followed; where splitFrom bytes or more are
    // left to scan once the read is over, the caller's thread takes half of them.
    static constexpr std::size_t smallestFollowed = 8 * 1024 * 1024;
    static constexpr std::size_t smallestSplit = 8 * 1024 * 1024;
    explicit LineScanFollower(std::size_t followFrom = smallestFollowed,
                              std::size_t splitFrom = smallestSplit)
        : followFrom_(followFrom), splitFrom_(splitFrom)
    {
    }
    LineScanFollower(const LineScanFollower&) = delete;
    LineScanFollower& operator=(const LineScanFollower&) = delete;
    ~LineScanFollower();

    void arrived(const char* text, std::size_t bytes, std::size_t expected) override;
    std::optional<text::TextShape> ended(std::size_t bytes,
                                         const std::function<void()>& whileWaiting = {}) override;
    text::TextShape followed() const override;
    void letGo() noexcept override;

    // The starts of the whole text once ended() gave its shape; nothing where the text was not
    // followed to its end (not followed at all, let go, or no memory for the index).
    std::optional<LineStarts> take();

private:
    struct Stretch;
    void follow();
    Stretch nextStretch() const;

    const std::size_t followFrom_;
    const std::size_t splitFrom_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    // Shared with the thread, under mutex_.
    const char* text_ = nullptr;
    std::size_t in_ = 0;
    std::size_t expected_ = 0;
    bool ended_ = false;
    bool stop_ = false;
    bool done_ = false; // the thread followed the text to its end, or gave up
    bool failed_ = false;
    text::TextShape followed_{};
    std::size_t endAt_ = 0; // once ended_: where the thread stops
    // The thread's own until done_.
    std::optional<LineIndex::Builder> starts_;
    // What the caller's thread found after endAt_ while it waited.
    std::optional<LineIndex::Builder> rest_;
    std::thread thread_;
};

} // namespace skrivia::edit
