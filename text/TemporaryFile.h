#pragma once
// The new file beside the target that a safe save writes before it takes the target's place,
// and the guard that removes it again unless it has.
#include "FilePrimitives.h"

#include <filesystem>

namespace skrivia::text {

// Without a file, outcome says why none could be made.
struct TemporaryFile {
    std::filesystem::path path;
    platform::File file;
    platform::Creation outcome = platform::Creation::failed;
};

// replacing: what the file it is to replace is, where it replaces one.
TemporaryFile createTemporaryBeside(const std::filesystem::path& target,
                                    const platform::Metadata* replacing);

// Removes the temporary file unless the save has made it the target, or it holds the only copy
// left of the text. Our own file goes first: Windows deletes no file that is open without
// sharing deletion, not even for the one who holds it.
class TemporaryGuard {
public:
    explicit TemporaryGuard(TemporaryFile& temporary) : temporary_(temporary) {}
    TemporaryGuard(const TemporaryGuard&) = delete;
    TemporaryGuard& operator=(const TemporaryGuard&) = delete;
    ~TemporaryGuard()
    {
        if (armed_)
            remove();
    }

    void release() { armed_ = false; }
    void remove()
    {
        temporary_.file = platform::File();
        platform::removeFile(temporary_.path);
        armed_ = false;
    }

private:
    TemporaryFile& temporary_;
    bool armed_ = true;
};

} // namespace skrivia::text
