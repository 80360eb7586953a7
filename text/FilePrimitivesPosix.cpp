// The file layer's primitives on POSIX: the system calls, and what their errors mean to the
// load and the save. The owner, mode and attributes are carried in FileMetadataPosix.cpp.
#include "FilePrimitives.h"

#include "EndingSignalsHeldPosix.h"
#include "SignalHeldPosix.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

namespace skrivia::text::platform {

File::Native File::none() noexcept
{
    return -1;
}

bool File::closeNative(Native native) noexcept
{
    return ::close(native) == 0;
}

namespace {

bool setNonBlocking(int fd, bool on)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) == 0;
}

// O_NONBLOCK lets neither a FIFO without a writer nor one without a reader hang the open;
// the transfer itself then blocks as usual.
File openWithoutWaiting(const fs::path& path, int flags)
{
    File file(::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.valid() && !setNonBlocking(file.get(), false))
        return File();
    return file;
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

// Until the descriptor is ready for the events, or has failed, but not past the deadline.
bool awaitReady(int fd, short events, Deadline deadline)
{
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const auto timeout = static_cast<int>(
            std::clamp<long long>(left.count(), 0, std::numeric_limits<int>::max()));
        pollfd ready{fd, events, 0};
        const int count = ::poll(&ready, 1, timeout);
        if (count > 0)
            return true; // ready, the end, or an error: the transfer that follows tells which
        if (count < 0 && errno != EINTR)
            return false;
        if (count == 0 && timeout == 0)
            return false;
    }
}

Transfer transferred(ssize_t count)
{
    if (count >= 0)
        return Transfer{Transfer::Outcome::moved, static_cast<std::size_t>(count)};
    if (errno == EAGAIN || errno == EWOULDBLOCK)
        return Transfer{Transfer::Outcome::wouldWait, 0};
    return Transfer{Transfer::Outcome::failed, 0};
}

// A folder marked append-only (or immutable) lets a file be made in it but neither removed nor
// renamed over another: a temporary file made there could never go again.
bool folderKeepsEveryName([[maybe_unused]] const fs::path& folder)
{
#ifdef __linux__
    File opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int flags = 0;
    return opened.valid() && ::ioctl(opened.get(), FS_IOC_GETFLAGS, &flags) == 0 &&
           (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
#else
    return false;
#endif
}

// How many links a name may pass through before it names a file: Linux's own limit.
constexpr int maxLinkSteps = 40;

} // namespace

// ---- reading ----------------------------------------------------------------------------

std::optional<Source> openForReading(const fs::path& path)
{
    File file = openWithoutWaiting(path, O_RDONLY);
    struct stat st {};
    if (!file.valid() || ::fstat(file.get(), &st) != 0 || S_ISDIR(st.st_mode) ||
        lockRefused(file.get(), LOCK_SH))
        return std::nullopt;
    std::optional<std::uint64_t> size;
    if (S_ISREG(st.st_mode) && st.st_size >= 0)
        size = static_cast<std::uint64_t>(st.st_size);
    return Source{std::move(file), size};
}

std::size_t readAt(File& file, std::uint64_t offset, char* into, std::size_t count)
{
    ssize_t got = 0;
    while ((got = ::pread(file.get(), into, count, static_cast<off_t>(offset))) < 0 &&
           errno == EINTR) {
    }
    return got > 0 ? static_cast<std::size_t>(got) : std::size_t(0);
}

bool rewind(File& file)
{
    return ::lseek(file.get(), 0, SEEK_SET) == 0;
}

bool stopBlocking(File& file)
{
#ifdef F_SETNOSIGPIPE
    ::fcntl(file.get(), F_SETNOSIGPIPE, 1); // then no SIGPIPE is raised at all
#endif
    return setNonBlocking(file.get(), true);
}

Transfer readSome(File& file, char* into, std::size_t count)
{
    ssize_t got = 0;
    while ((got = ::read(file.get(), into, count)) < 0 && errno == EINTR) {
    }
    return transferred(got);
}

bool awaitInput(File& file, Deadline deadline)
{
    return awaitReady(file.get(), POLLIN, deadline);
}

// ---- writing ----------------------------------------------------------------------------

Transfer writeSome(File& file, const char* bytes, std::size_t count)
{
    ssize_t put = 0;
    while ((put = ::write(file.get(), bytes, count)) < 0 && errno == EINTR) {
    }
    return transferred(put);
}

bool awaitRoom(File& file, Deadline deadline)
{
    return awaitReady(file.get(), POLLOUT, deadline);
}

// On macOS fsync leaves the data in the drive's cache; F_FULLFSYNC reaches the medium.
bool syncToDisk(File& file)
{
#ifdef F_FULLFSYNC
    if (::fcntl(file.get(), F_FULLFSYNC) == 0)
        return true;
#endif
    return ::fsync(file.get()) == 0;
}

bool cutAt(File& file, std::uint64_t length)
{
    return ::ftruncate(file.get(), static_cast<off_t>(length)) == 0;
}

bool mayWriteLength(std::size_t length)
{
    if (length > static_cast<std::size_t>(std::numeric_limits<off_t>::max()))
        return false;
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return true;
    return static_cast<unsigned long long>(length) <=
           static_cast<unsigned long long>(limit.rlim_cur);
}

Allocation allocateRoom([[maybe_unused]] File& file, std::uint64_t,
                        [[maybe_unused]] std::size_t length)
{
#ifdef __linux__
    int kept = 0;
    while ((kept = ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(length))) !=
               0 &&
           errno == EINTR) {
    }
    if (kept == 0)
        return Allocation::done;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return Allocation::refused;
#endif
    return Allocation::unsupported;
}

// The portable call writes only where the file holds zeros or nothing.
bool growInto(File& file, std::uint64_t, std::size_t length)
{
    return ::posix_fallocate(file.get(), 0, static_cast<off_t>(length)) == 0;
}

// ---- the file a save writes -------------------------------------------------------------

std::optional<FileFacts> describe(File& file)
{
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        return std::nullopt;
    FileFacts facts;
    facts.storage = S_ISREG(st.st_mode);
    if (st.st_size >= 0)
        facts.size = static_cast<std::uint64_t>(st.st_size);
    facts.links = st.st_nlink;
    facts.metadata = Metadata{st.st_uid, st.st_gid, st.st_mode};
    return facts;
}

std::optional<Target> locateTarget(const fs::path& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT)
            return std::nullopt;
        return Target{path, false};
    }
    if (!S_ISLNK(st.st_mode))
        return S_ISDIR(st.st_mode) ? std::nullopt : std::optional(Target{path, false});
    if (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT)
            return std::nullopt;
        return Target{path, true};
    }
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                         &std::free);
    if (!resolved || S_ISDIR(st.st_mode))
        return std::nullopt;
    return Target{fs::path(resolved.get()), false};
}

Existing openToReplace(const fs::path& path)
{
    File file = openWithoutWaiting(path, O_WRONLY);
    if (!file.valid())
        return Existing{File(), errno == ENOENT};
    if (lockRefused(file.get(), LOCK_EX))
        return Existing{};
    return Existing{std::move(file), false};
}

// O_EXCL tells whether this open made the file, so that a failed save removes what it made
// and nothing else; O_EXCL follows no link, so a link is followed here, one step at a time,
// and only once the kernel's own open through it (which holds the system's rules for
// following links) has found no file there.
InPlace openInPlace(const fs::path& path)
{
    fs::path name = path;
    for (int step = 0; step <= maxLinkSteps; ++step) {
        File made(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
        if (made.valid()) {
            struct stat st {};
            if (::fstat(made.get(), &st) != 0) {
                ::unlink(name.c_str());
                return InPlace{};
            }
            return InPlace{std::move(made), MadeFile{name, st.st_dev, st.st_ino}};
        }
        const int refusal = errno;
        File there = openWithoutWaiting(name, O_WRONLY);
        if (there.valid() || errno != ENOENT || refusal != EEXIST)
            return InPlace{std::move(there), std::nullopt};
        // A link that points nowhere, or a file that has gone again meanwhile: one step on.
        std::error_code error;
        const fs::path next = fs::read_symlink(name, error);
        if (!error)
            name = next.is_absolute() ? next : name.parent_path() / next;
    }
    return InPlace{};
}

// Only while the name still names that very file, so that nobody else's file can go in its
// place.
void removeMade(const MadeFile& made)
{
    struct stat now {};
    if (::lstat(made.name.c_str(), &now) == 0 &&
        static_cast<std::uint64_t>(now.st_dev) == made.device &&
        static_cast<std::uint64_t>(now.st_ino) == made.inode)
        ::unlink(made.name.c_str());
}

// ---- the new file beside the target -----------------------------------------------------

Created createExclusive(const fs::path& path, const Metadata* replacing)
{
    if (folderKeepsEveryName(path.has_parent_path() ? path.parent_path() : fs::path(".")))
        return Created{File(), Creation::folderRefuses};
    File file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                     replacing ? 0600 : 0666));
    if (file.valid())
        return Created{std::move(file), Creation::made};
    switch (errno) {
    case EEXIST:
        return Created{File(), Creation::nameTaken};
    case ENOSPC:
    case EDQUOT:
        return Created{File(), Creation::noRoom};
    case EACCES:
    case EPERM:
        return Created{File(), Creation::folderRefuses};
    default:
        return Created{File(), Creation::failed};
    }
}

void removeFile(const fs::path& path)
{
    ::unlink(path.c_str());
}

unsigned long long processId()
{
    return static_cast<unsigned long long>(::getpid());
}

// Refused where the folder lets us make the file but not give this name to another one: a
// sticky folder, or a file that is itself a mount point.
Replaced replace(const fs::path& temporary, const fs::path& target, File&)
{
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return errno == EPERM || errno == EACCES || errno == EBUSY ? Replaced::refused
                                                                   : Replaced::failed;
    // The rename itself made durable. Best effort: some file systems refuse to sync a folder,
    // and by now the new bytes are safely in place under one name or the other.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    File folderFile(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFile.valid())
        ::fsync(folderFile.get());
    return Replaced::done;
}

void withoutFatalSignals(const std::function<void()>& save)
{
    const EndingSignalsHeld ending;
    const SignalHeld fileSize(SIGXFSZ);
#ifndef F_SETNOSIGPIPE
    const SignalHeld brokenPipe(SIGPIPE);
#endif
    save();
}

} // namespace skrivia::text::platform
