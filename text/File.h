#pragma once
// Owns one open file of the system's: a descriptor on POSIX, a handle on Windows. close()
// reports the result for the cases where a failed close means lost data; the destructor can
// only drop it.
#include <utility>

namespace skrivia::text::platform {

class File {
public:
#ifdef _WIN32
    using Native = void*; // a HANDLE
#else
    using Native = int;
#endif

    File() = default;
    explicit File(Native native) : native_(native) {}
    File(File&& other) noexcept : native_(std::exchange(other.native_, none())) {}
    File& operator=(File&& other) noexcept
    {
        std::swap(native_, other.native_);
        return *this;
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File()
    {
        if (valid())
            closeNative(native_);
    }

    Native get() const
    {
        return native_;
    }
    bool valid() const
    {
        return native_ != none();
    }
    bool close()
    {
        return closeNative(std::exchange(native_, none()));
    }

private:
    // Each platform's file of primitives defines these two.
    static Native none() noexcept;
    static bool closeNative(Native native) noexcept;

    Native native_ = none();
};

} // namespace skrivia::text::platform
