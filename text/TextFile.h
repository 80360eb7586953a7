#pragma once
// Byte-exact reading and writing of the document's text files. No text-mode stream and no
// decoder stands between the file and the bytes.
#include "LoadedBytes.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace skrivia::text {

struct FileBytes {
    std::string bytes;
    bool exceedsLimit = false; // the file holds more than the limit; bytes holds at most the limit
};

// How long a source that is not a plain file (a FIFO, a pipe) may send nothing before the load
// gives up on it.
inline constexpr std::chrono::milliseconds sourceIdleLimit = std::chrono::seconds(10);

// Reads every byte of the file, but never more than limit + 1 bytes, so that an endless source
// cannot eat the memory; a plain file larger than the limit is refused by its size, before a
// byte is read (bytes then stays empty). Others may read the file meanwhile, not write it,
// where the platform allows that: a file that someone holds locked for writing is refused. A
// FIFO that has no writer reads as an empty file rather than waiting for one, and one whose
// writer sends nothing for idleLimit ends the load. Raises Error("Cannot open file <path>")
// when it cannot be opened or read.
FileBytes readTextFile(const std::filesystem::path& path, std::size_t limit,
                       std::chrono::milliseconds idleLimit = sourceIdleLimit);

// The same, read into a block with free room before the bytes, for a reader that keeps them
// where they lie: frontRoom gives that room from the size the file says it has (0 when it says
// none). Nothing is copied after the read.
using FrontRoom = std::size_t (*)(std::size_t expectedBytes);
LoadedBytes loadTextFile(const std::filesystem::path& path, std::size_t limit, FrontRoom frontRoom,
                         std::chrono::milliseconds idleLimit = sourceIdleLimit);

// Puts exactly these bytes in the file. The file is replaced only once every byte is safely on
// disk; a failed save leaves the old file as it was. A symbolic link stays a link and the file
// it points to is replaced; the new file takes the old one's owner, group, permission bits,
// access control list and extended attributes. Where no replacement can keep the file what it
// is, it is written in place instead: a device or FIFO, a file with several hard links, a
// folder that may not be written, a name that may not be given to another file, a link that
// points nowhere yet, a file whose owner or attributes are not ours to give. A file is first
// given the room for the new bytes there, so that a full disk fails the save before the old
// text is touched. A disk without room for a second copy fails the save. A file that may not
// be written, or that someone holds locked, is never replaced. Raises
// Error("Cannot create file <path>") or Error("Stream write error").
void writeTextFile(const std::filesystem::path& path, std::string_view bytes);

// The path as the user sees it in a message.
std::string displayPath(const std::filesystem::path& path);

} // namespace skrivia::text
