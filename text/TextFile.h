#pragma once
// Byte-exact reading and writing of the document's text files. No text-mode stream and no
// decoder stands between the file and the bytes.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace skrivia::text {

struct FileBytes {
    std::string bytes;
    bool exceedsLimit = false; // the file holds more than the limit; bytes holds only the limit
};

// Reads every byte of the file, but never more than limit + 1 bytes, so that an endless source
// cannot eat the memory. Others may read the file meanwhile, not write it, where the platform
// allows that: a file that someone holds locked for writing is refused. A FIFO that has no
// writer reads as an empty file rather than waiting for one. Raises
// Error("Cannot open file <path>") when it cannot be opened or read.
FileBytes readTextFile(const std::filesystem::path& path, std::size_t limit);

// Puts exactly these bytes in the file. The file is replaced only once every byte is safely on
// disk; a failed save leaves the old file as it was. A symbolic link stays a link and the file
// it points to is replaced; the file keeps its permission bits and, where we may, its owner.
// Where no replacement can keep the file what it is, it is written in place instead: a device
// or FIFO, a file with several hard links, a folder that takes no new file, a name that may not
// be given to another file, a link that points nowhere yet; only there can a failed save leave
// the file part written. A file that may not be written, or that someone holds locked, is never
// replaced. Raises Error("Cannot create file <path>") or Error("Stream write error").
void writeTextFile(const std::filesystem::path& path, std::string_view bytes);

// The path as the user sees it in a message.
std::string displayPath(const std::filesystem::path& path);

} // namespace skrivia::text
