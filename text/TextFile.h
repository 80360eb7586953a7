#pragma once
// Byte-exact reading and writing of the document's text files. No text-mode stream and no
// decoder stands between the file and the bytes.
#include "BytePieces.h"
#include "LoadedBytes.h"
#include "Progress.h"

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

// Reads every byte of the file, but never more than the limit allows, so that an endless
// source cannot eat the memory: at most limit.bytes() + 1 bytes, and, where the limit asks
// about shapes, only while the bytes so far, their breaks counted as they come in, fit it. A
// plain file larger than the limit, or whose samples spread over it show a shape that does not
// fit, is refused before a byte is read (bytes then stays empty). Others may read the file
// meanwhile, not write it, where the platform allows that: a file that someone holds locked for
// writing is refused. A FIFO that has no writer reads as an empty file rather than waiting for
// one, and one whose writer sends nothing for idleLimit ends the load. Raises
// Error("Cannot open file <path>") when it cannot be opened or read.
//
// What is not bounded: a plain file whose read blocks, on a network or FUSE file system that
// has stalled. The system offers no read of a plain file that can be given up: poll() calls it
// readable at once and O_NONBLOCK does not apply to it, and a read left running on a thread of
// its own could neither be stopped nor be given memory that is safe to free. The window then
// waits for as long as the file system does.
//
// A source without a size is read only up to the limit's count for such a source.
FileBytes readTextFile(const std::filesystem::path& path, const LoadLimit& limit,
                       std::chrono::milliseconds idleLimit = sourceIdleLimit);

// The same, read into a block with free room before the bytes, for a reader that keeps them
// where they lie: frontRoom gives that room from the size the file says it has (0 when it says
// none). Nothing is copied after the read. The result tells the shape of what was read.
// progress, where given, hears how far the read has come, and may stop it by raising: the
// bytes read so far are then given back. follower, where given, follows the read of a file
// that says its size (ReadFollower.h), and has let go of the bytes or followed them all when
// this returns.
using FrontRoom = std::size_t (*)(std::size_t expectedBytes);
LoadedBytes loadTextFile(const std::filesystem::path& path, const LoadLimit& limit,
                         FrontRoom frontRoom, std::chrono::milliseconds idleLimit = sourceIdleLimit,
                         Progress* progress = nullptr, ReadFollower* follower = nullptr);

// Puts exactly these bytes in the file. The file is replaced only once every byte is safely on
// disk; a failed save leaves the old file as it was. A symbolic link stays a link and the file
// it points to is replaced; the new file takes the old one's owner, group, permission bits,
// access control list and extended attributes. Where no replacement can keep the file what it
// is, it is written in place instead: a device or FIFO, a file with several hard links, a
// folder that may not be written, a name that may not be given to another file, a link that
// points nowhere yet, a file whose owner or attributes are not ours to give. A file is first
// given the room for the new bytes there, so that a full disk fails the save before the old
// text is touched. A disk without room for a second copy fails the save. A file that may not
// be written, or that someone holds locked, is never replaced. A failed save leaves nothing
// that it made: a file it created, through a link that pointed nowhere or under a new name, is
// removed again. On POSIX, a target that is not a plain file (a FIFO, a pipe, a character
// device) and takes nothing for idleLimit fails the save rather than keep the window waiting
// for ever, and a limit on the size of a file the process may write (RLIMIT_FSIZE) fails it as
// a full disk does, never by its signal; on Windows idleLimit is not used. Raises
// Error("Cannot create file <path>") or Error("Stream write error").
//
// progress, where given, hears how far the save has come. It may stop the save while the new
// bytes go to a file beside the target, which is then removed and the old file is as it was;
// a save in place is past stopping from its start (a file half rewritten would be damaged).
void writeTextFile(const std::filesystem::path& path, std::string_view bytes,
                   std::chrono::milliseconds idleLimit = sourceIdleLimit,
                   Progress* progress = nullptr);
// The same for a text in pieces, written as they lie, one after the other.
void writeTextFile(const std::filesystem::path& path, BytePieces bytes,
                   std::chrono::milliseconds idleLimit = sourceIdleLimit,
                   Progress* progress = nullptr);

// The path as the user sees it in a message.
std::string displayPath(const std::filesystem::path& path);

} // namespace skrivia::text
