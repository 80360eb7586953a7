#include "LineScanFollower.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <string_view>
#include <system_error>

namespace skrivia::edit {
namespace {

// How much the thread scans between two looks at whether it should stop.
constexpr std::size_t stretchBytes = 1024 * 1024;
constexpr std::size_t sampleBytes = 64 * 1024;
// How often a caller that waits hears of it.
constexpr std::size_t waitingBytes = 16 * 1024 * 1024;
constexpr std::chrono::milliseconds waitingTime(50);

} // namespace

// What the thread scans next: [from, to) of the first `in` bytes.
struct LineScanFollower::Stretch {
    const char* text;
    std::size_t in;
    std::size_t expected;
    std::size_t from;
    std::size_t to;
};

LineScanFollower::~LineScanFollower()
{
    letGo();
}

void LineScanFollower::arrived(const char* text, std::size_t bytes, std::size_t expected)
{
    {
        const std::lock_guard lock(mutex_);
        if (stop_)
            return;
        text_ = text;
        in_ = bytes;
        expected_ = expected;
    }
    if (!thread_.joinable()) {
        if (expected < followFrom_ || bytes >= expected)
            return;
        try {
            thread_ = std::thread([this] { follow(); });
        } catch (const std::system_error&) {
            // No thread to be had: the load scans the text once it is in.
            const std::lock_guard lock(mutex_);
            stop_ = true;
            return;
        }
    }
    changed_.notify_one();
}

std::optional<text::TextShape> LineScanFollower::ended(std::size_t bytes,
                                                       const std::function<void()>& whileWaiting)
{
    if (!thread_.joinable())
        return std::nullopt;
    std::size_t from = 0;
    {
        const std::lock_guard lock(mutex_);
        in_ = bytes;
        ended_ = true;
        // Beyond the stretch the thread may be scanning now.
        from = std::min(bytes, followed_.bytes + stretchBytes);
        endAt_ = bytes - from >= splitFrom_ ? from + (bytes - from) / 2 / 64 * 64 : bytes;
    }
    changed_.notify_one();
    text::TextShape rest{};
    if (endAt_ < bytes) {
        const std::string_view text(text_, bytes);
        rest_.emplace(bytes - endAt_,
                      expectedLineStarts(text.substr(endAt_, sampleBytes), bytes - endAt_));
        for (std::size_t at = endAt_; at < bytes;) {
            const std::size_t to = std::min(bytes, at + waitingBytes);
            rest.loneBreaks += addLineStarts(text, at, to, *rest_);
            at = to;
            if (whileWaiting)
                whileWaiting();
        }
        rest.crLfBreaks = rest_->lineCount();
    }
    {
        std::unique_lock lock(mutex_);
        while (!changed_.wait_for(lock, waitingTime, [this] { return done_; })) {
            if (whileWaiting) {
                lock.unlock();
                whileWaiting();
                lock.lock();
            }
        }
    }
    thread_.join();
    if (stop_ || failed_)
        return std::nullopt;
    followed_.bytes = bytes;
    followed_.crLfBreaks += rest.crLfBreaks;
    followed_.loneBreaks += rest.loneBreaks;
    return followed_;
}

text::TextShape LineScanFollower::followed() const
{
    const std::lock_guard lock(mutex_);
    return followed_;
}

void LineScanFollower::letGo() noexcept
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

std::optional<LineStarts> LineScanFollower::take()
{
    if (!done_ || stop_ || failed_ || !starts_)
        return std::nullopt;
    LineStarts found{rest_ ? LineIndex(std::move(*starts_), std::move(*rest_))
                           : LineIndex(std::move(*starts_)),
                     followed_.loneBreaks};
    starts_.reset();
    rest_.reset();
    return found;
}

// Up to a byte short of what is in, so that a CR LF across the end is seen whole; all of it
// once the read has ended. Called under the mutex.
LineScanFollower::Stretch LineScanFollower::nextStretch() const
{
    const std::size_t from = followed_.bytes;
    const std::size_t upTo = ended_ ? endAt_ : (in_ > from ? in_ - 1 : from);
    return {text_, in_, expected_, from, std::min(upTo, from + stretchBytes)};
}

// The thread: a stretch at a time while the bytes come, until the read has ended and all is
// scanned, or it is told to stop. Without memory for the index it gives up, and the load scans
// again once the text is in, where the want of memory is then raised.
void LineScanFollower::follow()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] {
            const Stretch next = nextStretch();
            return stop_ || next.to > next.from || ended_;
        });
        const Stretch next = nextStretch();
        if (stop_ || (ended_ && next.to == next.from))
            break;
        lock.unlock();
        std::size_t lone = 0;
        std::size_t breaks = 0;
        try {
            const std::string_view text(next.text, next.in);
            if (!starts_) {
                starts_.emplace(next.expected,
                                expectedLineStarts(text.substr(0, sampleBytes), next.expected));
                starts_->add(ByteOffset());
            }
            const std::size_t before = starts_->lineCount();
            lone = addLineStarts(text, next.from, next.to, *starts_);
            breaks = starts_->lineCount() - before;
        } catch (const std::bad_alloc&) {
            lock.lock();
            failed_ = true;
            break;
        }
        lock.lock();
        followed_.bytes = next.to;
        followed_.crLfBreaks += breaks;
        followed_.loneBreaks += lone;
    }
    done_ = true;
    lock.unlock();
    changed_.notify_all();
}

} // namespace skrivia::edit
