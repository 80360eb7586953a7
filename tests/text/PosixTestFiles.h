#pragma once
// What the POSIX file tests need beyond plain files: small tmpfs mounts for a full or read-only
// disk, file status, descriptors of the test's own, and a user whom permission bits bind; and,
// under the same names as WindowsTestFiles.h, what the tests of every platform ask of it.
#include "TestFiles.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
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
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd(const Fd&) = delete;
    Fd& operator=(Fd&& other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// Sets a signal's action for one test and puts the old one back when it ends, so that no other
// test runs with it.
class ScopedSignalAction {
public:
    ScopedSignalAction(int signal, void (*action)(int))
        : signal_(signal), previous_(std::signal(signal, action))
    {
    }
    ScopedSignalAction(const ScopedSignalAction&) = delete;
    ScopedSignalAction& operator=(const ScopedSignalAction&) = delete;
    ~ScopedSignalAction() { std::signal(signal_, previous_); }

private:
    int signal_;
    void (*previous_)(int);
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

// ---- what the tests of every platform ask ------------------------------------------------

inline const fs::path nullDevice = "/dev/null";

// A name that holds what a message must show literally, and bytes that are not UTF-8, as a
// POSIX name may.
inline const fs::path oddName = "100%s %n \xff\xfe <b>.txt";

// The device and inode of the file a name leads to: a new value after a save shows that the
// file was replaced, the same value that it was written where it lay.
struct FileId {
    dev_t device;
    ino_t inode;
    bool operator==(const FileId&) const = default;
};

inline FileId fileIdOf(const fs::path& path)
{
    const struct stat st = statOf(path);
    return FileId{st.st_dev, st.st_ino};
}

inline std::ostream& operator<<(std::ostream& out, const FileId& id)
{
    return out << id.device << ':' << id.inode;
}

inline bool isLink(const fs::path& path)
{
    return S_ISLNK(lstatOf(path).st_mode);
}

inline bool makeSymbolicLink(const fs::path& pointsTo, const fs::path& link)
{
    std::error_code error;
    fs::create_symlink(pointsTo, link, error);
    return !error;
}

// Another program holding the file: a lock on a descriptor of its own, since flock belongs to
// an open file description and so conflicts even within this process.
using Holder = Fd;

struct Hold {
    const char* name;
    std::function<Holder(const fs::path&)> take;
};

inline Holder lockedWith(const fs::path& path, int openFlags, int lock)
{
    Fd fd(::open(path.c_str(), openFlags));
    if (fd.valid() && ::flock(fd.get(), lock) != 0)
        fd.close();
    return fd;
}

struct ReadHold {
    Hold hold;
    bool readable;
};

inline std::vector<ReadHold> readHolds()
{
    return {
        {{"shared lock held", [](const fs::path& p) { return lockedWith(p, O_RDWR, LOCK_SH); }},
         true},
        {{"exclusive lock held", [](const fs::path& p) { return lockedWith(p, O_RDWR, LOCK_EX); }},
         false},
    };
}

inline std::vector<Hold> holdsThatRefuseASave()
{
    return {
        {"shared lock held", [](const fs::path& p) { return lockedWith(p, O_RDONLY, LOCK_SH); }},
        {"exclusive lock held", [](const fs::path& p) { return lockedWith(p, O_RDONLY, LOCK_EX); }},
    };
}

// Nobody holds a lock on the file, we included.
inline bool nobodyHoldsIt(const fs::path& path)
{
    const Fd other(::open(path.c_str(), O_RDONLY));
    return other.valid() && ::flock(other.get(), LOCK_EX | LOCK_NB) == 0;
}

// A FIFO whose writer holds it open and sends what the test says when it says it. A reader of
// our own lets the writer's open succeed without blocking.
class SlowSource {
public:
    SlowSource(const fs::path& folder, int number)
        : path_(folder / ("fifo-" + std::to_string(number)))
    {
        if (::mkfifo(path_.c_str(), 0600) != 0)
            return;
        keeper_ = Fd(::open(path_.c_str(), O_RDONLY | O_NONBLOCK));
        writer_ = Fd(::open(path_.c_str(), O_WRONLY | O_NONBLOCK));
    }

    bool ok() const { return writer_.valid(); }
    const fs::path& path() const { return path_; }
    void connect() {}
    void send(std::string_view bytes)
    {
        [[maybe_unused]] const ssize_t put = ::write(writer_.get(), bytes.data(), bytes.size());
    }
    void close() { writer_.close(); }

private:
    fs::path path_;
    Fd keeper_{-1};
    Fd writer_{-1};
};

enum class DiskKind {
    small,   // 64 KiB
    oneFile, // room for its folder and one file
};

// A disk of its own for one test, on a tmpfs: only root can mount one, and ok() says whether
// it is there.
class TestDisk {
public:
    TestDisk(const fs::path& scratch, DiskKind kind)
        : mount_(scratch / "disk", kind == DiskKind::small ? "size=64k" : "nr_inodes=2")
    {
    }

    bool ok() const { return mount_.ok(); }
    const fs::path& path() const { return mount_.path(); }
    static constexpr const char* missing = "needs root and tmpfs";

private:
    TmpfsMount mount_;
};

} // namespace skrivia::text::testing
