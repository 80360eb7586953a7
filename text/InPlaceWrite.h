#pragma once
// Writing a file where it lies, for where no new file can take its place: a device or FIFO, a
// file with several names, a folder that takes no new file, a name that may not be given to
// another file, a link that points nowhere yet, a file whose owner or attributes are not ours
// to give. A file on disk first gets the room for the new bytes, so that a disk too full for
// them fails the save before a byte of the old text is touched. A progress hears of the bytes
// written, and before they are that the write is past stopping.
#include "BytePieces.h"
#include "FilePrimitives.h"
#include "Progress.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace skrivia::text {

// Makes sure the file has room for length bytes from its start, without a change to any of
// the bytes it holds; a file that had to grow for it is cut back to its old size when the room
// is not there. A length beyond the limit on a file's size has no room, however much the disk
// has.
bool reserveRoom(platform::File& file, std::uint64_t size, std::size_t length);

// Rewrites the open file from its start and closes it: a file on disk within its reserved room
// and cut to the new length only once every byte is written; anything else within the idle
// limit. Raises Error("Stream write error").
void writeWhereItLies(platform::File& file, const platform::FileFacts& facts,
                      BytePieces bytes, std::chrono::milliseconds idleLimit,
                      Progress* progress = nullptr);

// The same for the target as openToReplace opened it. shown is the path as the user gave it,
// for the message.
void writeExistingInPlace(const std::filesystem::path& shown, platform::File& file,
                          BytePieces bytes, std::chrono::milliseconds idleLimit,
                          Progress* progress = nullptr);

// The same for a file that may not be there yet, which is then made, and removed again when
// the save fails.
void writeNewInPlace(const std::filesystem::path& shown, const std::filesystem::path& path,
                     BytePieces bytes, std::chrono::milliseconds idleLimit,
                     Progress* progress = nullptr);

} // namespace skrivia::text
