#pragma once
// What the POSIX file tests need beyond plain files: small tmpfs mounts for a full or read-only
// disk, file status, descriptors of the test's own, and a user whom permission bits bind.
#include "TestFiles.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace skrivia::text::testing {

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

// Who runs a piece of a test: a user, their group, and the other groups they belong to.
struct Account {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
};

// Runs fn in a child process once prepare has set it up, and returns what fn returns; when
// prepare fails, the result is unprepared, and a signal that ends the child is named instead
// ("(killed by ...)").
inline std::string inChildProcess(const std::function<bool()>& prepare, const char* unprepared,
                                  const std::function<std::string()>& fn)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "(no pipe)";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string result = unprepared;
        if (prepare()) {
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
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return "(child failed)";
    if (WIFSIGNALED(status))
        return std::string("(killed by ") + ::strsignal(WTERMSIG(status)) + ")";
    if (!WIFEXITED(status))
        return "(child failed)";
    return result;
}

// Runs fn as the account and returns what it returns. That takes a child process that gives up
// root for good, so only root can do it; the result says "(could not give up root)" otherwise.
inline std::string asAccount(const Account& account, const std::function<std::string()>& fn)
{
    return inChildProcess(
        [&account] {
            return ::setgroups(account.groups.size(), account.groups.data()) == 0 &&
                   ::setgid(account.gid) == 0 && ::setuid(account.uid) == 0;
        },
        "(could not give up root)", fn);
}

// Runs fn as plainUser() and returns what it returns: as root in a child process, otherwise
// here.
inline std::string asPlainUser(const std::function<std::string()>& fn)
{
    if (::geteuid() != 0)
        return fn();
    return asAccount(Account{plainUser(), plainUser(), {}}, fn);
}

} // namespace skrivia::text::testing
