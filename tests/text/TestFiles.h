#pragma once
// Real files for the file tests on any platform: a fresh folder per test, and plain standard
// C++ access that bypasses the code under test.
#include "text/Error.h"
#include "text/TextFile.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace skrivia::text::testing {

namespace fs = std::filesystem;

// The path as UTF-8, for messages: the same on every platform, whatever the native form.
inline std::string utf8(const fs::path& path)
{
    const std::u8string units = path.u8string();
    return std::string(units.begin(), units.end());
}

// A folder of its own for one test, removed with everything in it. create_directory makes it
// or reports that the name was taken, so two test processes never share one.
class TempDir {
public:
    TempDir()
    {
        std::mt19937_64 engine(std::random_device{}());
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const fs::path candidate = fs::temp_directory_path() /
                                       ("skrivia-test-" + std::to_string(engine() % 1'000'000'000));
            if (fs::create_directory(candidate)) {
                fs::permissions(candidate, fs::perms::owner_all, fs::perm_options::replace);
                path_ = candidate;
            }
        }
        if (path_.empty())
            throw std::runtime_error("cannot make a test folder");
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

    const fs::path& path() const { return path_; }
    fs::path operator/(const fs::path& name) const { return path_ / name; }

private:
    fs::path path_;
};

inline std::string readRaw(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + utf8(path));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeRaw(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + utf8(path));
}

// The names in a folder in their native form: bytes on POSIX, UTF-16 on Windows, so that a
// name that came out mangled shows.
using Names = std::set<fs::path::string_type>;

inline Names namesOf(std::initializer_list<fs::path> paths)
{
    Names names;
    for (const fs::path& path : paths)
        names.insert(path.native());
    return names;
}

inline Names namesIn(const fs::path& folder)
{
    Names names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().native());
    return names;
}

// Every byte value, in a random order and with repeats, NUL included.
inline std::string randomBytes(std::size_t size, std::uint32_t stream)
{
    std::mt19937 engine(stream);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(static_cast<unsigned char>(byte(engine)));
    return bytes;
}

inline std::string allByteValues()
{
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(static_cast<unsigned char>(b)));
    return bytes;
}

// Fills the disk with one file until no more than `left` bytes of room remain on it.
inline void fillLeaving(const fs::path& filler, std::uintmax_t left)
{
    const std::uintmax_t room = fs::space(filler.parent_path()).available;
    if (room < left)
        throw std::runtime_error("less room on the disk than is to be left");
    std::ofstream out(filler, std::ios::binary | std::ios::trunc);
    const std::string block(4096, 'f');
    for (std::uintmax_t put = 0; put < room - left && out;) {
        const auto count = std::min<std::uintmax_t>(block.size(), room - left - put);
        out.write(block.data(), static_cast<std::streamsize>(count));
        put += count;
    }
}

// A file's text before a save, and the text saved over it: CR LF breaks, a byte above 127, NUL.
inline const std::string oldBytes = "gammal text\r\nrad tv\xe5\r\n";
inline const std::string newBytes = std::string("ny text\r\n\0\xff\x80 slut", 17);

// The messages for a file that cannot be read or saved: the path as the user sees it.
inline std::string cannotOpen(const fs::path& path)
{
    return "Cannot open file " + utf8(path);
}

inline std::string cannotCreate(const fs::path& path)
{
    return "Cannot create file " + utf8(path);
}

// What a save of the bytes said: its error's message, or "(no error)".
inline std::string saveError(const fs::path& path, std::string_view bytes)
{
    try {
        writeTextFile(path, bytes);
    } catch (const Error& error) {
        return error.what();
    }
    return "(no error)";
}

} // namespace skrivia::text::testing
