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

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), std::min(bytes.size(), maxTransfer));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (put == 0)
            return false; // no progress and no error: the device takes no more
        bytes.remove_prefix(static_cast<std::size_t>(put));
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

// A FIFO whose reader goes away would raise SIGPIPE, and that ends the program with the
// document unsaved. Held back, it lets the write fail with EPIPE instead.
#ifdef F_SETNOSIGPIPE
class BrokenPipeHeld {
public:
    explicit BrokenPipeHeld(int fd) { ::fcntl(fd, F_SETNOSIGPIPE, 1); }
};
#else
// SIGPIPE goes to the thread that wrote, so blocking it here and taking the one the write left
// pending, before the old mask returns, keeps it from anyone. One that was pending before is
// someone else's and stays.
class BrokenPipeHeld {
public:
    explicit BrokenPipeHeld(int)
    {
        sigemptyset(&pipeSignal_);
        sigaddset(&pipeSignal_, SIGPIPE);
        sigset_t pending;
        wasPending_ = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
        blocked_ = ::pthread_sigmask(SIG_BLOCK, &pipeSignal_, &previous_) == 0;
    }
    BrokenPipeHeld(const BrokenPipeHeld&) = delete;
    BrokenPipeHeld& operator=(const BrokenPipeHeld&) = delete;
    ~BrokenPipeHeld()
    {
        if (!blocked_)
            return;
        const int savedErrno = errno;
        sigset_t pending;
        if (!wasPending_ && ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
            int taken = 0;
            ::sigwait(&pipeSignal_, &taken); // pending, so it returns at once
        }
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        errno = savedErrno;
    }

private:
    sigset_t pipeSignal_;
    sigset_t previous_;
    bool wasPending_ = false;
    bool blocked_ = false;
};
#endif

// Makes sure the file has room for a length of bytes from its start, without a change to any
// of the bytes it holds. A file that ends up longer than before (where the reservation can only
// be made by growing it) is cut back when the room is not there.
bool reserveRoom(int fd, off_t oldSize, std::size_t length)
{
    if (length == 0)
        return true;
    if (length > static_cast<std::size_t>(std::numeric_limits<off_t>::max()))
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

// Writes the bytes over the file where it lies: only where no new file can take its place.
// A regular file first gets the room for the new bytes, so that a disk too full for them fails
// the save before a byte of the old text is touched; it is cut to the new length only once
// they are all written. `shown` is the path as the user gave it, for the message; `path` may
// be a link resolved.
void writeInPlace(const fs::path& shown, const fs::path& path, std::string_view bytes)
{
    UniqueFd fd = openWithoutWaiting(path, O_WRONLY | O_CREAT, 0666);
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0)
        cannotCreate(shown);
    const bool storage = S_ISREG(st.st_mode);
    if (storage && !reserveRoom(fd.get(), st.st_size, bytes.size()))
        streamWriteError();
    bool written = false;
    {
        const BrokenPipeHeld held(fd.get());
        written = writeAll(fd.get(), bytes);
    }
    if (!written)
        streamWriteError();
    if (storage && ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0)
        streamWriteError();
    if (!syncToDisk(fd.get()) && storage)
        streamWriteError(); // a device or FIFO has nothing to sync and says so
    if (!fd.close())
        streamWriteError();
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
// only take it as a file with another owner, group, mode or attributes.
void replaceThroughTemporary(const fs::path& shown, const fs::path& target, const struct stat* old,
                             int oldFd, std::string_view bytes)
{
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    Temporary temporary = createTemporary(folder, target, old ? 0600 : 0666);
    if (!temporary.fd.valid()) {
        if (old && diskFull(temporary.error))
            streamWriteError();
        if (old && !folderRefusesNewFile(temporary.error))
            cannotCreate(shown);
        return writeInPlace(shown, target, bytes);
    }
    TemporaryGuard guard(temporary.path);
    const auto instead = [&] {
        temporary.fd = UniqueFd();
        ::unlink(temporary.path.c_str());
        guard.release();
        writeInPlace(shown, target, bytes);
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

void writeTextFile(const std::filesystem::path& path, std::string_view bytes)
{
    const Target target = locateTarget(path);
    if (target.dangling)
        return writeInPlace(path, path, bytes);
    if (!target.existing)
        return replaceThroughTemporary(path, target.path, nullptr, -1, bytes);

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
        return writeInPlace(path, target.path, bytes);
    replaceThroughTemporary(path, target.path, &old, check.get(), bytes);
}

} // namespace skrivia::text

#endif // _WIN32
