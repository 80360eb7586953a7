#pragma once
// A file's bytes where they were read, in a block with free room before them (as much as the
// reader is asked for). The document takes the block as its own: a load then holds the text
// once.
#include "LoadLimit.h"
#include "MemoryBlock.h"
#include "ReadFollower.h"
#include "TextShape.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace skrivia::text {

struct LoadedBytes {
    MemoryBlock block;
    std::size_t front = 0; // free bytes before the text
    std::size_t size = 0;  // the text's bytes
    // The file holds more than the limit allows: more bytes than it counts (size is then at
    // most that count), or a shape that it refused (and size is 0).
    bool exceedsLimit = false;
    TextShape shape{}; // of the bytes read, their breaks counted as they came in
    // False when the breaks were not counted, because no shape of a text of that size could
    // have been refused: shape then holds the bytes alone.
    bool shapeCounted = true;

    std::string_view text() const { return {block.data() + front, size}; }
};

// What a reader fills, read after read: room for the next read after the bytes in, grown when
// it is full; the breaks of each read counted while its bytes are fresh in the cache, and the
// shape so far put to the limit. A source without a size is read in steps that the limit
// would still take at the density seen so far, so that one read never takes it far beyond.
//
// A file of known size may be read with a follower (ReadFollower.h), which then counts the
// breaks on its own thread while the next bytes are read: the limit hears the count as far as
// the follower has come, and the whole count once the read is over. Before the bytes move,
// because the file grew past its size, or are given back, the follower lets go of them and
// the breaks are counted here again.
class ReadTarget {
public:
    // sized: the source said its size, and expected is room for all of it.
    ReadTarget(const LoadLimit& limit, std::size_t front, std::size_t expected, bool sized,
               ReadFollower* follower = nullptr)
        : limit_(limit), cap_(limit.bytes() == most ? most : limit.bytes() + 1), sized_(sized),
          counting_(!sized || (limit.asksShape() && !limit.fits(worstShape(expected)))),
          follower_(sized ? follower : nullptr), expected_(expected),
          loaded_{MemoryBlock(front + std::min(cap_, expected)), front, 0, false, {}, counting_}
    {
    }
    ReadTarget(const ReadTarget&) = delete;
    ReadTarget& operator=(const ReadTarget&) = delete;
    ~ReadTarget() { letGoOfFollower(); }

    // How many bytes to read next, at most `most` and at least one; 0 once the limit is met.
    std::size_t nextRead(std::size_t mostBytes)
    {
        if (refused_ || loaded_.size >= cap_)
            return 0;
        if (free() == 0) {
            letGoOfFollower();
            loaded_.block.grow(loaded_.front + std::min(cap_, std::max(loaded_.size * 2, firstStep)));
        }
        const std::size_t counted = follower_ ? followedStep : counting_ ? countedStep : mostBytes;
        std::size_t step = std::min({free(), mostBytes, counted});
        while (!sized_ && limit_.asksShape() && step > firstStep && !limit_.fits(after(step)))
            step /= 2;
        return step;
    }

    char* end() { return loaded_.block.data() + loaded_.front + loaded_.size; }

    // Takes the bytes just read in at end(); false once what is in does not fit the limit.
    bool filled(std::size_t bytes)
    {
        if (follower_) {
            loaded_.size += bytes;
            follower_->arrived(text(), loaded_.size, expected_);
            refused_ = counting_ && limit_.asksShape() && !limit_.fits(follower_->followed());
            return !refused_;
        }
        if (!counting_) {
            loaded_.size += bytes;
            return true;
        }
        counter_.add({end(), bytes});
        loaded_.size += bytes;
        refused_ = limit_.asksShape() && !limit_.fits(counter_.shape());
        return !refused_;
    }

    std::size_t size() const { return loaded_.size; }

    // whileWaiting, where given, is called while the follower finishes.
    LoadedBytes take(const std::function<void()>& whileWaiting = {})
    {
        std::optional<TextShape> followed;
        if (follower_) {
            followed = follower_->ended(loaded_.size, whileWaiting);
            if (!followed)
                letGoOfFollower();
        }
        const TextShape counted = followed ? *followed : counter_.shape();
        if (followed && counting_)
            refused_ = refused_ || (limit_.asksShape() && !limit_.fits(counted));
        loaded_.shape = counting_ ? counted : TextShape{loaded_.size, 0, 0};
        if (refused_) {
            letGoOfFollower();
            loaded_.block = MemoryBlock();
            loaded_.size = 0;
            loaded_.exceedsLimit = true;
        } else if (loaded_.size > limit_.bytes()) {
            loaded_.size = limit_.bytes();
            loaded_.exceedsLimit = true;
        }
        follower_ = nullptr;
        return std::move(loaded_);
    }

private:
    static constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
    static constexpr std::size_t firstStep = 64 * 1024;
    // A file of known size is read this much at a time: each read's breaks are counted while
    // its bytes are still in the processor's cache.
    static constexpr std::size_t countedStep = 256 * 1024;
    // With a follower, small enough that it starts soon and ends soon after the read.
    static constexpr std::size_t followedStep = 4 * 1024 * 1024;

    std::size_t free() const { return loaded_.block.size() - loaded_.front - loaded_.size; }
    const char* text() const { return loaded_.block.data() + loaded_.front; }

    // The follower lets go of the bytes; what it counted is counted here again.
    void letGoOfFollower() noexcept
    {
        if (!follower_)
            return;
        follower_->letGo();
        follower_ = nullptr;
        if (counting_)
            counter_.add({text(), loaded_.size});
    }

    // The costliest text of this many bytes: nothing but lone breaks, each a line and a byte
    // more once it is CR LF.
    static TextShape worstShape(std::size_t bytes) { return {bytes, 0, bytes}; }

    // The shape the text would have after step more bytes like those so far.
    TextShape after(std::size_t step) const
    {
        const TextShape now = counter_.shape();
        const double growth = now.bytes == 0 ? 1.0 : double(now.bytes + step) / double(now.bytes);
        return {now.bytes + step, std::size_t(double(now.crLfBreaks) * growth),
                std::size_t(double(now.loneBreaks) * growth)};
    }

    const LoadLimit& limit_;
    std::size_t cap_; // one byte beyond the limit: reading it shows the limit passed
    bool sized_;
    bool counting_; // a file whose every shape fits is read without counting its breaks
    ReadFollower* follower_;
    std::size_t expected_;
    LoadedBytes loaded_;
    BreakCounter counter_;
    bool refused_ = false;
};

} // namespace skrivia::text
