#pragma once
// Real files for the file tests: a fresh folder per test, small tmpfs mounts for a full or
// read-only disk, and plain POSIX access that bypasses the code under test.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace skrivia::text::testing {

namespace fs = std::filesystem;

// A folder of its own for one test, removed with everything in it.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "skrivia-test-XXXXXX").native();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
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

// A tmpfs on a fresh folder, unmounted on destruction. Only root can mount; a test that needs
// one skips when ok() is false.
class TmpfsMount {
public:
    TmpfsMount(const fs::path& at, const std::string& options) : at_(at)
    {
        fs::create_directories(at_);
        mounted_ =
            ::geteuid() == 0 && ::mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;
    ~TmpfsMount()
    {
        if (mounted_ && ::umount(at_.c_str()) != 0)
            ::umount2(at_.c_str(), MNT_DETACH);
    }

    bool ok() const { return mounted_; }
    const fs::path& path() const { return at_; }

    bool makeReadOnly()
    {
        return ::mount("tmpfs", at_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    fs::path at_;
    bool mounted_ = false;
};

inline std::string readRaw(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.native());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeRaw(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.native());
}

inline std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().native());
    return names;
}

inline struct stat statOf(const fs::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throw std::runtime_error("cannot stat " + path.native());
    return st;
}

inline struct stat lstatOf(const fs::path& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        throw std::runtime_error("cannot lstat " + path.native());
    return st;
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

// How many descriptors the process holds, so that a test sees one left open. -1 where
// /proc/self/fd is not there to ask.
inline int openDescriptorCount()
{
    std::error_code error;
    fs::directory_iterator it("/proc/self/fd", error);
    if (error)
        return -1;
    int count = 0;
    for (; it != fs::directory_iterator(); ++it)
        ++count;
    return count;
}

// A descriptor for the test's own use: holding a lock, keeping a FIFO's other end open.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// A user whom permission bits bind: root ignores them. As root that is this uid; otherwise
// the user running the tests.
inline uid_t plainUser()
{
    return ::geteuid() == 0 ? 65534 : ::geteuid();
}

// Runs fn as plainUser() and returns what it returns. As root that takes a child process that
// gives up root for good; otherwise fn runs here.
inline std::string asPlainUser(const std::function<std::string()>& fn)
{
    if (::geteuid() != 0)
        return fn();
    int channel[2];
    if (::pipe(channel) != 0)
        return "(no pipe)";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string result = "(could not give up root)";
        if (::setgroups(0, nullptr) == 0 && ::setgid(plainUser()) == 0 &&
            ::setuid(plainUser()) == 0) {
            try {
                result = fn();
            } catch (const std::exception& error) {
                result = std::string("(exception) ") + error.what();
            }
        }
        for (std::string_view rest = result; !rest.empty();) {
            const ssize_t put = ::write(channel[1], rest.data(), rest.size());
            if (put <= 0)
                break;
            rest.remove_prefix(static_cast<std::size_t>(put));
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        result.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return "(child failed)";
    return result;
}

} // namespace skrivia::text::testing
