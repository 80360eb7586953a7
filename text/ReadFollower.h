#pragma once
// Work over a file's bytes done while the file is still being read, on a thread of its own, so
// that a load costs about what its read costs: the follower is told of the bytes as they come
// in where they lie, and lets go of them before they move or are released. Where the load must
// know the text's breaks while it reads (to refuse one that would not fit), the follower
// counts them, and the reader asks it for what it has counted.
#include "TextShape.h"

#include <cstddef>
#include <functional>
#include <optional>

namespace skrivia::text {

class ReadFollower {
public:
    // The first `bytes` bytes of a text of about `expected` bytes are in at text, and stay;
    // answers at once. text is the same on every call until letGo().
    virtual void arrived(const char* text, std::size_t bytes, std::size_t expected) = 0;
    // The read ended with `bytes` bytes in: waits until they are all followed, calling
    // whileWaiting (where given) every few megabytes or milliseconds; what it raises ends the
    // wait. Their shape, or nothing once the follower has let go.
    virtual std::optional<TextShape> ended(std::size_t bytes,
                                           const std::function<void()>& whileWaiting) = 0;
    // The shape of the bytes followed so far, exact for them.
    virtual TextShape followed() const = 0;
    // Once this returns nothing reads the bytes any more, and the follower has given up this
    // load.
    virtual void letGo() noexcept = 0;

protected:
    ~ReadFollower() = default;
};

} // namespace skrivia::text
