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
// allows that. Raises Error("Cannot open file <path>") when it cannot be opened or read.
FileBytes readTextFile(const std::filesystem::path& path, std::size_t limit);

// Puts exactly these bytes in the file. The file is replaced only once every byte is safely on
// disk; a failed save leaves the old file as it was. Raises Error("Cannot create file <path>")
// or Error("Stream write error").
void writeTextFile(const std::filesystem::path& path, std::string_view bytes);

// The path as the user sees it in a message.
std::string displayPath(const std::filesystem::path& path);

} // namespace skrivia::text
