#ifndef _WIN32

#include "TextFile.h"

#include "Error.h"
#include "FileErrors.h"
#include "FileMetadataPosix.h"
#include "TemporaryName.h"
#include "UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skrivia::text {
namespace {

namespace fs = std::filesystem;

// Large enough for few system calls, small enough that one call never meets a kernel's cap on
// the count of a single read or write.
constexpr std::size_t maxTransfer = std::size_t{1} << 30;
constexpr std::size_t firstReadSize = 64 * 1024;

using file_errors::cannotCreate;
using file_errors::cannotOpen;
using file_errors::streamWriteError;

bool clearNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

bool setNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// O_NONBLOCK lets neither a FIFO without a writer nor one without a reader hang the open;
// the transfer itself then blocks as usual.
UniqueFd openWithoutWaiting(const fs::path& path, int flags, mode_t mode = 0)
{
    UniqueFd fd(::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode));
    if (fd.valid() && !clearNonBlocking(fd.get()))
        return UniqueFd();
    return fd;
}

// A lock that we cannot take because someone holds a conflicting one refuses the file; a
// file system without flock support does not.
bool lockRefused(int fd, int operation)
{
    while (::flock(fd, operation | LOCK_NB) != 0) {
        if (errno != EINTR)
            return errno == EWOULDBLOCK;
    }
    return false;
}

// ---- reading ---------------------------------------------------------------------------

// Waits until the source has something to read or has ended. False when it has sent nothing
// for the whole idle limit: a FIFO whose writer holds it open and never writes would
// otherwise keep the window frozen for ever.
bool awaitInput(int fd, std::chrono::milliseconds idleLimit)
{
    const auto deadline = std::chrono::steady_clock::now() + idleLimit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd source{fd, POLLIN, 0};
        const int ready = ::poll(&source, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (ready > 0)
            return true; // data, the end, or an error: the read that follows tells which
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// Reads until end of file or until the limit is passed; nothing on a read error. A source that
// may keep us waiting (anything but a regular file) is read without blocking and given
// idleLimit for each wait. A regular file's read is not bounded so: see readTextFile.
std::optional<LoadedBytes> readUpTo(int fd, const LoadLimit& limit, std::size_t sizeHint, std::size_t front,
                                    std::optional<std::chrono::milliseconds> idleLimit)
{
    ReadTarget bytes(limit, front, sizeHint > 0 ? sizeHint : firstReadSize, sizeHint > 0);
    while (const std::size_t wanted = bytes.nextRead(maxTransfer)) {
        const ssize_t got = ::read(fd, bytes.end(), wanted);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if ((errno == EAGAIN || errno == EWOULDBLOCK) && idleLimit &&
                awaitInput(fd, *idleLimit))
                continue;
            return std::nullopt;
        }
        if (got == 0 || !bytes.filled(static_cast<std::size_t>(got)))
            break;
    }
    return bytes.take();
}

// A regular file's breaks from a few samples, read where they lie without moving the offset.
TextShape sampledShape(int fd, std::size_t size)
{
    return estimatedShape(size, [fd](std::size_t offset, char* into, std::size_t count) {
        ssize_t got = 0;
        while ((got = ::pread(fd, into, count, static_cast<off_t>(offset))) < 0 && errno == EINTR) {
        }
        return got > 0 ? static_cast<std::size_t>(got) : std::size_t(0);
    });
}

// ---- writing ---------------------------------------------------------------------------

// The time the wait will have lasted: never past the clock's end, however long the wait.
std::chrono::steady_clock::time_point deadlineAfter(std::chrono::milliseconds wait)
{
    const auto now = std::chrono::steady_clock::now();
    const auto room = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::time_point::max() - now);
    return wait >= room ? std::chrono::steady_clock::time_point::max() : now + wait;
}

// Waits until the target takes more bytes, or has failed, but not beyond the deadline. False
// once the deadline has passed with no room.
bool awaitRoom(int fd, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd target{fd, POLLOUT, 0};
        const int ready = ::poll(
            &target, 1,
            static_cast<int>(std::min<long long>(left.count(), std::numeric_limits<int>::max())));
        if (ready > 0)
            return true; // room, or an error: the write that follows tells which
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

// Writes every byte; false on a write error. A target that may keep us waiting (anything but
// a regular file) is written without blocking, and fails once it has taken nothing for the
// whole idle limit: a FIFO whose reader holds it open and never reads would otherwise keep the
// window frozen for ever. The limit starts again with every byte taken.
bool writeAll(int fd, std::string_view bytes,
              std::optional<std::chrono::milliseconds> idleLimit = std::nullopt)
{
    auto deadline = std::chrono::steady_clock::time_point::max();
    if (idleLimit)
        deadline = deadlineAfter(*idleLimit);
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), std::min(bytes.size(), maxTransfer));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            if ((errno == EAGAIN || errno == EWOULDBLOCK) && idleLimit && awaitRoom(fd, deadline))
                continue;
            return false;
        }
        if (put == 0)
            return false; // no progress and no error: the device takes no more
        bytes.remove_prefix(static_cast<std::size_t>(put));
        if (idleLimit)
            deadline = deadlineAfter(*idleLimit);
    }
    return true;
}

// On macOS fsync leaves the data in the drive's cache; F_FULLFSYNC reaches the medium.
bool syncToDisk(int fd)
{
#ifdef F_FULLFSYNC
    if (::fcntl(fd, F_FULLFSYNC) == 0)
        return true;
#endif
    return ::fsync(fd) == 0;
}

// Makes the rename itself durable. Best effort: some file systems refuse to sync a folder, and
// by now the new bytes are safely in place under one name or the other.
void syncFolder(const fs::path& folder)
{
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid())
        ::fsync(fd.get());
}

// A signal that the kernel sends to the thread whose call it refuses ends the program by
// default, with the document unsaved: SIGPIPE for a FIFO whose reader has gone, SIGXFSZ for a
// file that would grow beyond the limit on a file's size (RLIMIT_FSIZE). Blocked in this
// thread while the object lives, it lets the call fail with an error instead (EPIPE, EFBIG);
// the one the calls left pending is taken before the old mask returns, which keeps it from
// anyone, and the signal's action is never changed. One that was pending before is someone
// else's and stays.
class SignalHeld {
public:
    explicit SignalHeld(int signal) : number_(signal)
    {
        sigemptyset(&signal_);
        sigaddset(&signal_, signal);
        sigset_t pending;
        wasPending_ = ::sigpending(&pending) == 0 && sigismember(&pending, signal) == 1;
        blocked_ = ::pthread_sigmask(SIG_BLOCK, &signal_, &previous_) == 0;
    }
    SignalHeld(const SignalHeld&) = delete;
    SignalHeld& operator=(const SignalHeld&) = delete;
    ~SignalHeld()
    {
        if (!blocked_)
            return;
        const int savedErrno = errno;
        sigset_t pending;
        if (!wasPending_ && ::sigpending(&pending) == 0 && sigismember(&pending, number_) == 1) {
            int taken = 0;
            ::sigwait(&signal_, &taken); // pending, so it returns at once
        }
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        errno = savedErrno;
    }

private:
    int number_;
    sigset_t signal_;
    sigset_t previous_;
    bool wasPending_ = false;
    bool blocked_ = false;
};

// A FIFO whose reader goes away would raise SIGPIPE. Where the descriptor can be told not to,
// no signal is raised at all.
#ifdef F_SETNOSIGPIPE
class BrokenPipeHeld {
public:
    explicit BrokenPipeHeld(int fd) { ::fcntl(fd, F_SETNOSIGPIPE, 1); }
};
#else
class BrokenPipeHeld : SignalHeld {
public:
    explicit BrokenPipeHeld(int) : SignalHeld(SIGPIPE) {}
};
#endif

// A file that would grow beyond the limit on a file's size raises SIGXFSZ, in any call that
// grows it: a write, a reservation, a change of length. Held for the whole save.
class FileSizeSignalHeld : SignalHeld {
public:
    FileSizeSignalHeld() : SignalHeld(SIGXFSZ) {}
};

// Whether the process may write a file of this length: a limit on a file's size
// (RLIMIT_FSIZE) refuses a write that reaches beyond it, wherever the file ended before.
bool withinFileSizeLimit(std::size_t length)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return true;
    return static_cast<unsigned long long>(length) <=
           static_cast<unsigned long long>(limit.rlim_cur);
}

// Makes sure the file has room for a length of bytes from its start, without a change to any
// of the bytes it holds. A file that ends up longer than before (where the reservation can only
// be made by growing it) is cut back when the room is not there. A length beyond the limit on
// a file's size has no room, however much the disk has.
bool reserveRoom(int fd, off_t oldSize, std::size_t length)
{
    if (length == 0)
        return true;
    if (length > static_cast<std::size_t>(std::numeric_limits<off_t>::max()) ||
        !withinFileSizeLimit(length))
        return false;
    const auto wanted = static_cast<off_t>(length);
#ifdef __linux__
    int kept = 0;
    while ((kept = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, wanted)) != 0 && errno == EINTR) {
    }
    if (kept == 0)
        return true;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
#endif
    // The portable call may have to grow the file to reserve its room; it writes only where
    // the file holds zeros or nothing, so the old bytes are still all there.
    if (::posix_fallocate(fd, 0, wanted) == 0)
        return true;
    [[maybe_unused]] const int cut = ::ftruncate(fd, oldSize);
    return false;
}

// The file that a save writes in place, and the name under which the save made it: empty when
// the file was there before.
struct InPlace {
    UniqueFd fd;
    fs::path made;
};

// How many links a name may pass through before it names a file: Linux's own limit.
constexpr int maxLinkSteps = 40;

// Opens the file for writing, and makes it when it is not there: through a link that points
// nowhere, the file that the link names. O_EXCL tells whether this save made the file, so that
// a failed save removes what it made and nothing else; O_EXCL follows no link, so a link is
// followed here, one step at a time, and only once the kernel's own open through it (which
// holds the system's rules for following links) has found no file there.
InPlace openInPlace(const fs::path& path)
{
    fs::path name = path;
    for (int step = 0; step <= maxLinkSteps; ++step) {
        UniqueFd made(
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
        if (made.valid())
            return InPlace{std::move(made), name};
        const int refusal = errno;
        UniqueFd there = openWithoutWaiting(name, O_WRONLY);
        if (there.valid() || errno != ENOENT || refusal != EEXIST)
            return InPlace{std::move(there), fs::path()};
        // A link that points nowhere, or a file that has gone again meanwhile: one step on.
        std::error_code error;
        const fs::path next = fs::read_symlink(name, error);
        if (!error)
            name = next.is_absolute() ? next : name.parent_path() / next;
    }
    return InPlace{UniqueFd(), fs::path()};
}

// Removes the file that a save made, unless the save has succeeded: only while the name still
// names that very file, so that nobody else's file can go in its place.
class MadeFileGuard {
public:
    MadeFileGuard(const fs::path& name, const struct stat& made)
        : name_(name), device_(made.st_dev), inode_(made.st_ino), armed_(!name.empty())
    {
    }
    MadeFileGuard(const MadeFileGuard&) = delete;
    MadeFileGuard& operator=(const MadeFileGuard&) = delete;
    ~MadeFileGuard()
    {
        struct stat now {};
        if (armed_ && ::lstat(name_.c_str(), &now) == 0 && now.st_dev == device_ &&
            now.st_ino == inode_)
            ::unlink(name_.c_str());
    }
    void release() { armed_ = false; }

private:
    const fs::path& name_;
    dev_t device_;
    ino_t inode_;
    bool armed_;
};

// Writes the bytes over the file where it lies: only where no new file can take its place.
// A regular file first gets the room for the new bytes, so that a disk too full for them fails
// the save before a byte of the old text is touched; it is cut to the new length only once
// they are all written. Anything else (a FIFO, a device) is written without blocking, within
// the idle limit. A file that the save made is removed again when the save fails. `shown` is
// the path as the user gave it, for the message; `path` may be a link resolved.
void writeInPlace(const fs::path& shown, const fs::path& path, std::string_view bytes,
                  std::chrono::milliseconds idleLimit)
{
    InPlace target = openInPlace(path);
    if (!target.fd.valid())
        cannotCreate(shown);
    struct stat st {};
    if (::fstat(target.fd.get(), &st) != 0) {
        if (!target.made.empty())
            ::unlink(target.made.c_str());
        cannotCreate(shown);
    }
    MadeFileGuard guard(target.made, st);
    const int fd = target.fd.get();
    const bool storage = S_ISREG(st.st_mode);
    if (storage && !reserveRoom(fd, st.st_size, bytes.size()))
        streamWriteError();
    if (!storage && !setNonBlocking(fd))
        streamWriteError();
    bool written = false;
    {
        const BrokenPipeHeld held(fd);
        written = writeAll(fd, bytes, storage ? std::nullopt : std::optional(idleLimit));
    }
    if (!written)
        streamWriteError();
    if (storage && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
        streamWriteError();
    if (!syncToDisk(fd) && storage)
        streamWriteError(); // a device or FIFO has nothing to sync and says so
    if (!target.fd.close())
        streamWriteError();
    guard.release();
}

// A name short enough that the suffix still fits in NAME_MAX, cut where no UTF-8 sequence is
// split, so that the temporary name stays valid wherever names must be UTF-8.
std::string temporaryStem(const std::string& name)
{
    constexpr std::size_t maxStem = 200;
    if (name.size() <= maxStem)
        return name;
    std::size_t cut = maxStem;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.substr(0, cut);
}

std::string randomSuffix()
{
    return temporary_name::randomSuffix<char>(static_cast<unsigned long long>(::getpid()));
}

// A new file beside the target that nobody else can have opened: O_EXCL refuses any name that
// is already taken, a planted link included. Without a descriptor, error says why.
struct Temporary {
    fs::path path;
    UniqueFd fd;
    int error = 0;
};

Temporary createTemporary(const fs::path& folder, const fs::path& target, mode_t mode)
{
    // Appended piece by piece: GCC 12 at -O3 takes a chain of + here for overlapping copies.
    std::string stem = ".";
    stem += temporaryStem(target.filename().native());
    stem += ".skrivia-";
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        fs::path path = folder / (stem + randomSuffix());
        UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode));
        if (fd.valid())
            return Temporary{std::move(path), std::move(fd), 0};
        error = errno;
    }
    return Temporary{fs::path(), UniqueFd(), error};
}

// Removes the temporary file unless the rename has made it the target.
class TemporaryGuard {
public:
    explicit TemporaryGuard(const fs::path& path) : path_(path) {}
    TemporaryGuard(const TemporaryGuard&) = delete;
    TemporaryGuard& operator=(const TemporaryGuard&) = delete;
    ~TemporaryGuard()
    {
        if (armed_)
            ::unlink(path_.c_str());
    }
    void release() { armed_ = false; }

private:
    const fs::path& path_;
    bool armed_ = true;
};

// The folder lets us make the file but not give this name to another one: a sticky folder,
// or a file that is itself a mount point.
bool renameRefused(int error)
{
    return error == EPERM || error == EACCES || error == EBUSY;
}

// The folder takes no new file of ours, but the file itself may be written.
bool folderRefusesNewFile(int error)
{
    return error == EACCES || error == EPERM;
}

// The disk has no room for a second copy, of bytes or of files. Writing in place would
// gamble the old text on the room that is left, so the save fails instead.
bool diskFull(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

// Writes the bytes into a new file beside the target and renames it over the target. `old`
// is the target's status and `oldFd` a descriptor of it, or nothing for a new file. Falls
// back on writing in place only where no new file can take the old one's place, or could
// only take it as a file with another owner, group, mode or attributes. A failed save leaves
// no new file: neither the temporary one nor, for a target that was not there, the one that
// writing in place made.
void replaceThroughTemporary(const fs::path& shown, const fs::path& target, const struct stat* old,
                             int oldFd, std::string_view bytes, std::chrono::milliseconds idleLimit)
{
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    Temporary temporary = createTemporary(folder, target, old ? 0600 : 0666);
    if (!temporary.fd.valid()) {
        if (old && diskFull(temporary.error))
            streamWriteError();
        if (old && !folderRefusesNewFile(temporary.error))
            cannotCreate(shown);
        return writeInPlace(shown, target, bytes, idleLimit);
    }
    TemporaryGuard guard(temporary.path);
    const auto instead = [&] {
        temporary.fd = UniqueFd();
        ::unlink(temporary.path.c_str());
        guard.release();
        writeInPlace(shown, target, bytes, idleLimit);
    };
    // The owner first: a change of owner clears the set-user-ID bit, which the mode then
    // puts back.
    if (old && !takeOwner(temporary.fd.get(), *old))
        return instead();
    if (!writeAll(temporary.fd.get(), bytes))
        streamWriteError();
    if (old && !takeModeAndAttributes(oldFd, temporary.fd.get(), *old))
        return instead();
    if (!syncToDisk(temporary.fd.get()) || !temporary.fd.close())
        streamWriteError();
    if (::rename(temporary.path.c_str(), target.c_str()) != 0) {
        if (!renameRefused(errno))
            cannotCreate(shown);
        return instead();
    }
    guard.release();
    syncFolder(folder);
}

// The file a save must replace: a symbolic link is followed so that the link stays a link.
// Nothing for a link that points nowhere yet.
struct Target {
    fs::path path;
    bool dangling = false;
    std::optional<struct stat> existing;
};

Target locateTarget(const fs::path& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT)
            cannotCreate(path);
        return Target{path, false, std::nullopt};
    }
    if (!S_ISLNK(st.st_mode))
        return Target{path, false, st};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT)
            cannotCreate(path); // a loop of links, or a folder on the way we may not enter
        return Target{path, true, std::nullopt};
    }
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                         &std::free);
    if (!resolved)
        cannotCreate(path);
    return Target{fs::path(resolved.get()), false, st};
}

} // namespace

LoadedBytes loadTextFile(const std::filesystem::path& path, const LoadLimit& limit, FrontRoom frontRoom,
                         std::chrono::milliseconds idleLimit)
{
    UniqueFd fd = openWithoutWaiting(path, O_RDONLY);
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || S_ISDIR(st.st_mode))
        cannotOpen(path);
    if (lockRefused(fd.get(), LOCK_SH))
        cannotOpen(path);
    const bool regular = S_ISREG(st.st_mode) && st.st_size >= 0;
    // Its size, or the breaks its samples promise, say already that it cannot be held: refused
    // before a byte is read.
    if (regular && (static_cast<unsigned long long>(st.st_size) > limit.bytes() ||
                    (limit.asksShape() && !limit.fits(sampledShape(fd.get(), static_cast<std::size_t>(st.st_size))))))
        return LoadedBytes{MemoryBlock(), 0, 0, true, {}};
    // One byte past the size, so that a file of known size ends with a read that finds the end.
    const std::size_t sizeHint = regular ? static_cast<std::size_t>(st.st_size) + 1 : 0;
    const std::size_t front = frontRoom(regular ? static_cast<std::size_t>(st.st_size) : 0);
    // Without blocking, a FIFO that has never had a writer reads as its end at once; poll alone
    // would wait for a writer that may never come.
    if (!regular && !setNonBlocking(fd.get()))
        cannotOpen(path);
    std::optional<LoadedBytes> bytes =
        readUpTo(fd.get(), limit, sizeHint, front, regular ? std::nullopt : std::optional(idleLimit));
    if (!bytes)
        cannotOpen(path);
    return std::move(*bytes);
}

void writeTextFile(const std::filesystem::path& path, std::string_view bytes,
                   std::chrono::milliseconds idleLimit)
{
    const FileSizeSignalHeld sizeSignal;
    const Target target = locateTarget(path);
    if (target.dangling)
        return writeInPlace(path, path, bytes, idleLimit);
    if (!target.existing)
        return replaceThroughTemporary(path, target.path, nullptr, -1, bytes, idleLimit);

    const struct stat& old = *target.existing;
    if (S_ISDIR(old.st_mode))
        cannotCreate(path);
    // A rename would replace a file that we may not write, or one that someone holds locked;
    // so we ask for exactly that first, and keep the lock until the save is done.
    const UniqueFd check = openWithoutWaiting(target.path, O_WRONLY);
    if (!check.valid() || lockRefused(check.get(), LOCK_EX))
        cannotCreate(path);
    // A device or FIFO is written, never replaced; the other names of a hard-linked file must
    // still share it after the save.
    if (!S_ISREG(old.st_mode) || old.st_nlink > 1)
        return writeInPlace(path, target.path, bytes, idleLimit);
    replaceThroughTemporary(path, target.path, &old, check.get(), bytes, idleLimit);
}

} // namespace skrivia::text

#endif // _WIN32
