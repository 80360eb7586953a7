#ifdef _WIN32

#include "TextFile.h"

#include "Error.h"
#include "FileErrors.h"
#include "TemporaryName.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace skrivia::text {
namespace {

namespace fs = std::filesystem;

// Large enough for few system calls; a DWORD count could not say more than 4 GiB anyway.
constexpr std::size_t maxTransfer = std::size_t{1} << 30;
constexpr std::size_t firstReadSize = 64 * 1024;

using file_errors::cannotCreate;
using file_errors::cannotOpen;
using file_errors::streamWriteError;

// Owns one handle. close() reports the result for the cases where a failed close means lost
// data; the destructor can only drop it.
class UniqueHandle {
public:
    explicit UniqueHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept
        : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE))
    {
    }
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~UniqueHandle()
    {
        if (valid())
            ::CloseHandle(handle_);
    }

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool close() { return ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0; }

private:
    HANDLE handle_;
};

bool isDisk(HANDLE handle)
{
    return ::GetFileType(handle) == FILE_TYPE_DISK;
}

// ---- reading ---------------------------------------------------------------------------

// Waits until the pipe has bytes to read or has ended; false once it has sent nothing for the
// idle limit, as when its writer holds it open and never writes. A pipe offers no wait with a
// time-out, so it is asked again every few milliseconds. available says how much is there.
bool awaitPipe(HANDLE handle, std::chrono::milliseconds idleLimit, DWORD& available)
{
    const auto deadline = std::chrono::steady_clock::now() + idleLimit;
    for (;;) {
        available = 0;
        if (!::PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) || available > 0)
            return true; // bytes, or the end or an error, which the read then tells
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        ::Sleep(10);
    }
}

// Reads until end of file or until the limit is passed; nothing on a read error, or when a
// pipe sends nothing for the idle limit. A pipe whose writer has gone reports that as an
// error, which for us is its end.
std::optional<LoadedBytes> readUpTo(HANDLE handle, const LoadLimit& limit, std::size_t sizeHint,
                                    std::size_t front, std::chrono::milliseconds idleLimit)
{
    const bool pipe = ::GetFileType(handle) == FILE_TYPE_PIPE;
    ReadTarget bytes(limit, front, sizeHint > 0 ? sizeHint : firstReadSize, sizeHint > 0);
    while (std::size_t wanted = bytes.nextRead(maxTransfer)) {
        DWORD available = 0;
        if (pipe && !awaitPipe(handle, idleLimit, available))
            return std::nullopt;
        if (pipe && available > 0)
            wanted = std::min<std::size_t>(wanted, available);
        DWORD got = 0;
        if (!::ReadFile(handle, bytes.end(), static_cast<DWORD>(wanted), &got, nullptr)) {
            if (::GetLastError() == ERROR_BROKEN_PIPE)
                break;
            return std::nullopt;
        }
        if (got == 0 || !bytes.filled(got))
            break;
    }
    return bytes.take();
}

// A disk file's breaks from a few samples, each read at its offset.
TextShape sampledShape(HANDLE handle, std::size_t size)
{
    return estimatedShape(size, [handle](std::size_t offset, char* into, std::size_t count) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(static_cast<unsigned long long>(offset) >> 32);
        DWORD got = 0;
        if (!::ReadFile(handle, into, static_cast<DWORD>(count), &got, &at))
            return std::size_t(0);
        return static_cast<std::size_t>(got);
    });
}

// The size a file on disk says it has; nothing for anything else.
std::optional<unsigned long long> sizeOf(HANDLE handle)
{
    LARGE_INTEGER size{};
    if (!isDisk(handle) || !::GetFileSizeEx(handle, &size) || size.QuadPart < 0)
        return std::nullopt;
    return static_cast<unsigned long long>(size.QuadPart);
}

// ---- writing ---------------------------------------------------------------------------

bool writeAll(HANDLE handle, std::string_view bytes)
{
    while (!bytes.empty()) {
        const auto wanted = static_cast<DWORD>(std::min(bytes.size(), maxTransfer));
        DWORD put = 0;
        if (!::WriteFile(handle, bytes.data(), wanted, &put, nullptr) || put == 0)
            return false;
        bytes.remove_prefix(put);
    }
    return true;
}

// A device such as NUL has nothing to flush and may say so; only a file on disk must be synced.
bool flush(HANDLE handle)
{
    return ::FlushFileBuffers(handle) != 0 || !isDisk(handle);
}

bool moveTo(HANDLE handle, unsigned long long offset)
{
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(offset);
    return ::SetFilePointerEx(handle, at, nullptr, FILE_BEGIN) != 0;
}

// Where the file system cannot reserve room by itself (Wine cannot), the file is grown to the
// length with zeros after its old end, which takes the room for real; cut back to its old end
// when the disk has too little.
bool growWithZeros(HANDLE handle, unsigned long long oldSize, std::size_t length)
{
    const std::string zeros(64 * 1024, '\0');
    bool grown = moveTo(handle, oldSize);
    for (unsigned long long at = oldSize; grown && at < length;) {
        const auto chunk = static_cast<std::size_t>(std::min<unsigned long long>(zeros.size(), length - at));
        grown = writeAll(handle, std::string_view(zeros.data(), chunk));
        at += chunk;
    }
    if (!grown && moveTo(handle, oldSize))
        ::SetEndOfFile(handle);
    return grown;
}

bool reservationUnsupported(DWORD error)
{
    return error == ERROR_CALL_NOT_IMPLEMENTED || error == ERROR_NOT_SUPPORTED ||
           error == ERROR_INVALID_FUNCTION || error == ERROR_INVALID_PARAMETER;
}

// Makes sure the file has room for a length of bytes, without a change to any byte it holds.
// Its allocation is only ever raised: one below the file's size would cut it.
bool reserveRoom(HANDLE handle, std::size_t length)
{
    const auto size = sizeOf(handle);
    if (!size)
        return false;
    if (*size >= length)
        return true;
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(length);
    if (::SetFileInformationByHandle(handle, FileAllocationInfo, &allocation, sizeof allocation))
        return true;
    return reservationUnsupported(::GetLastError()) && growWithZeros(handle, *size, length);
}

// Rewrites the file the handle has open, from the start. A file on disk first gets the room
// for the new bytes, so that a full disk fails the save before a byte of the old text is
// touched, and ends where the new bytes end only once they are all written.
void writeThrough(HANDLE handle, std::string_view bytes)
{
    const bool disk = isDisk(handle);
    if (disk) {
        LARGE_INTEGER start{};
        if (!reserveRoom(handle, bytes.size()) ||
            !::SetFilePointerEx(handle, start, nullptr, FILE_BEGIN))
            streamWriteError();
    }
    if (!writeAll(handle, bytes) || (disk && !::SetEndOfFile(handle)) || !flush(handle))
        streamWriteError();
}

// Others may read while we write, as they may while we read.
UniqueHandle openExistingForWriting(const fs::path& path)
{
    return UniqueHandle(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The full name of the file the handle has open, links resolved; nothing where the system
// cannot say.
std::optional<fs::path> finalPathOf(HANDLE handle)
{
    std::wstring resolved(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(
            handle, resolved.data(), static_cast<DWORD>(resolved.size()), VOLUME_NAME_DOS);
        if (length == 0)
            return std::nullopt;
        if (length < resolved.size()) {
            resolved.resize(length);
            return fs::path(resolved);
        }
        resolved.resize(length); // the length needed, counting the terminating NUL
    }
}

// Deletes the file that a save made, unless the save has succeeded. By the name the file
// itself has, not the one the save was given: through a link, that is the file the link
// names, never the link. Our own handle goes first, since it does not share deletion.
class MadeFileGuard {
public:
    MadeFileGuard(UniqueHandle& handle, std::optional<fs::path> name)
        : handle_(handle), name_(std::move(name))
    {
    }
    MadeFileGuard(const MadeFileGuard&) = delete;
    MadeFileGuard& operator=(const MadeFileGuard&) = delete;
    ~MadeFileGuard()
    {
        if (!name_)
            return;
        handle_ = UniqueHandle();
        ::DeleteFileW(name_->c_str());
    }
    void release() { name_.reset(); }

private:
    UniqueHandle& handle_;
    std::optional<fs::path> name_;
};

// For a file that is not there yet: a link that points nowhere, or a folder where no new
// file of ours could be made beside the target. A file that the open made is deleted again
// when the save fails.
void writeNewInPlace(const fs::path& shown, const fs::path& path, std::string_view bytes)
{
    UniqueHandle handle(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.valid())
        cannotCreate(shown);
    const bool made = ::GetLastError() != ERROR_ALREADY_EXISTS;
    MadeFileGuard guard(handle, made ? finalPathOf(handle.get()) : std::nullopt);
    writeThrough(handle.get(), bytes);
    if (!handle.close())
        streamWriteError();
    guard.release();
}

void writeExistingInPlace(UniqueHandle& handle, std::string_view bytes)
{
    writeThrough(handle.get(), bytes);
    if (!handle.close())
        streamWriteError();
}

// A name short enough that the suffix still fits in a name's 255 units, cut where no
// surrogate pair is split.
std::wstring temporaryStem(const std::wstring& name)
{
    constexpr std::size_t maxStem = 200;
    if (name.size() <= maxStem)
        return name;
    std::size_t cut = maxStem;
    if (name[cut] >= 0xDC00 && name[cut] <= 0xDFFF)
        --cut;
    return name.substr(0, cut);
}

std::wstring randomSuffix()
{
    return temporary_name::randomSuffix<wchar_t>(static_cast<unsigned long long>(::GetCurrentProcessId()));
}

// The attributes that say what the file is to the user and that a new file can be created
// with. ReplaceFileW carries them over by itself on Windows but not everywhere (Wine drops
// them), so the new file is given them from the start. The archive bit stays out: changed
// bytes are what it is there to mark for the next backup.
DWORD carriedAttributes(DWORD old)
{
    return old &
           (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
}

// A new file beside the target that nobody else can have opened: CREATE_NEW refuses any name
// that is already taken, and no sharing keeps everyone out until it is complete. Write-through
// so that the bytes are on disk by the time we flush.
struct Temporary {
    fs::path path;
    UniqueHandle handle;
    DWORD error = 0; // why there is no handle
};

Temporary createTemporary(const fs::path& folder, const fs::path& target, DWORD attributes)
{
    const std::wstring stem = L"." + temporaryStem(target.filename().native()) + L".skrivia-";
    const DWORD flags =
        (attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL) | FILE_FLAG_WRITE_THROUGH;
    DWORD error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
        fs::path path = folder / (stem + randomSuffix());
        UniqueHandle handle(
            ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, flags, nullptr));
        if (handle.valid())
            return Temporary{std::move(path), std::move(handle), 0};
        error = ::GetLastError();
        if (error == ERROR_ALREADY_EXISTS)
            error = ERROR_FILE_EXISTS;
    }
    return Temporary{fs::path(), UniqueHandle(), error};
}

// The disk has no room for a second copy of the file, or the user's quota none. Writing in
// place would gamble the old text on the room that is left, so the save fails instead.
bool diskFull(DWORD error)
{
    constexpr DWORD quotaExceeded = 1295; // ERROR_DISK_QUOTA_EXCEEDED, which mingw-w64 lacks
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL || error == quotaExceeded;
}

// Removes the temporary file unless it has become the target, or unless it is the only place
// left that holds the new bytes. Our own handle goes first: a file open without sharing
// cannot be deleted, not even by the one who holds it.
class TemporaryGuard {
public:
    explicit TemporaryGuard(Temporary& temporary) : temporary_(temporary) {}
    TemporaryGuard(const TemporaryGuard&) = delete;
    TemporaryGuard& operator=(const TemporaryGuard&) = delete;
    ~TemporaryGuard()
    {
        if (armed_)
            remove();
    }
    void release() { armed_ = false; }
    void remove()
    {
        if (temporary_.handle.valid())
            temporary_.handle.close();
        ::DeleteFileW(temporary_.path.c_str());
        armed_ = false;
    }

private:
    Temporary& temporary_;
    bool armed_ = true;
};

bool moveOver(const fs::path& from, const fs::path& to)
{
    return ::MoveFileExW(from.c_str(), to.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

enum class Replaced { done, refused };

// ReplaceFileW keeps what belongs to the old file (attributes, ACLs, creation time), which a
// plain move would lose. Refused when the old name may not be given away though the file may
// be written, as when someone reads it without letting it be deleted; the caller then writes
// in place. Both files still have their own names then.
Replaced replace(const fs::path& shown, const fs::path& target, const fs::path& temporary,
                 TemporaryGuard& guard)
{
    if (::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                       REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                       nullptr)) {
        guard.release();
        return Replaced::done;
    }
    switch (::GetLastError()) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
        return Replaced::refused;
    case ERROR_FILE_NOT_FOUND: // someone removed the old file meanwhile: the name is free
        if (!moveOver(temporary, target))
            cannotCreate(shown);
        guard.release();
        return Replaced::done;
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
        // The old file is gone or renamed and the new one still has its temporary name: the
        // temporary file now holds the only copy of the document, so it must not be removed.
        guard.release();
        if (!moveOver(temporary, target))
            cannotCreate(shown);
        return Replaced::done;
    default:
        cannotCreate(shown);
    }
}

// The file a save must replace: a symbolic link is followed so that the link stays a link.
// Nothing for a link that points nowhere yet.
struct Target {
    fs::path path;
    bool dangling = false;
};

bool isMissing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Neither a folder nor a read-only file is saved over. The read-only attribute is the user's
// word that the file is not to be written, so we ask for it rather than leave it to the open
// for writing alone: where the attribute lives in permission bits, as under Wine, an account
// that permission bits do not bind would be let through.
bool refusesSave(DWORD attributes)
{
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0;
}

Target locateTarget(const fs::path& path)
{
    // Whether the file is there is for the open that follows to say: a device such as NUL
    // may have no attributes to show.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        if (attributes != INVALID_FILE_ATTRIBUTES && refusesSave(attributes))
            cannotCreate(path);
        return Target{path, false};
    }

    // Opening with no access follows the link without touching the file it points to.
    UniqueHandle handle(::CreateFileW(path.c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.valid()) {
        if (!isMissing(::GetLastError()))
            cannotCreate(path);
        return Target{path, true};
    }
    std::optional<fs::path> resolved = finalPathOf(handle.get());
    if (!resolved)
        cannotCreate(path);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle.get(), &info) || refusesSave(info.dwFileAttributes))
        cannotCreate(path);
    return Target{std::move(*resolved), false};
}

// Its count of names and its attributes; nothing where the file system cannot say, and then a
// plain replace is the best we can do.
std::optional<BY_HANDLE_FILE_INFORMATION> informationOf(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    return info;
}

} // namespace

LoadedBytes loadTextFile(const std::filesystem::path& path, const LoadLimit& limit, FrontRoom frontRoom,
                         std::chrono::milliseconds idleLimit)
{
    // Sharing read only: others may read it meanwhile, and nobody who writes it may have it
    // open, now or until we are done. A folder cannot be opened this way at all.
    UniqueHandle handle(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!handle.valid())
        cannotOpen(path);
    const auto size = sizeOf(handle.get());
    // Its size, or the breaks its samples promise, say already that it cannot be held: refused
    // before a byte is read.
    if (size && (*size > limit.bytes() ||
                 (limit.asksShape() && !limit.fits(sampledShape(handle.get(), static_cast<std::size_t>(*size))))))
        return LoadedBytes{MemoryBlock(), 0, 0, true, {}};
    // The samples' reads moved the file's offset: the load starts from the first byte.
    LARGE_INTEGER start{};
    if (size && !::SetFilePointerEx(handle.get(), start, nullptr, FILE_BEGIN))
        cannotOpen(path);
    // One byte past the size, so that the last read finds the end at once.
    const std::size_t sizeHint = size ? static_cast<std::size_t>(*size) + 1 : 0;
    const std::size_t front = frontRoom(size ? static_cast<std::size_t>(*size) : 0);
    std::optional<LoadedBytes> bytes = readUpTo(handle.get(), limit, sizeHint, front, idleLimit);
    if (!bytes)
        cannotOpen(path);
    return std::move(*bytes);
}

// The idle limit goes unused here: a pipe's handle is opened for synchronous writes, and the
// one that checks the target is the one that writes it, since a pipe's instance cannot be
// opened twice. A save to a pipe whose reader reads nothing still waits for it.
void writeTextFile(const std::filesystem::path& path, std::string_view bytes,
                   [[maybe_unused]] std::chrono::milliseconds idleLimit)
{
    const Target target = locateTarget(path);
    if (target.dangling)
        return writeNewInPlace(path, path, bytes);

    // A file that may not be written, or that someone else has open for writing, must not be
    // sidestepped by a replace; opening it for writing asks exactly that.
    UniqueHandle check = openExistingForWriting(target.path);
    const bool exists = check.valid();
    if (!exists && !isMissing(::GetLastError()))
        cannotCreate(path);
    // A device is written, never replaced; the other names of a hard-linked file must still
    // share it after the save.
    const auto old = exists ? informationOf(check.get()) : std::nullopt;
    if (exists && (!isDisk(check.get()) || (old && old->nNumberOfLinks > 1)))
        return writeExistingInPlace(check, bytes);

    const fs::path folder = target.path.has_parent_path() ? target.path.parent_path() : L".";
    Temporary temporary =
        createTemporary(folder, target.path, old ? carriedAttributes(old->dwFileAttributes) : 0);
    if (!temporary.handle.valid()) {
        if (!exists)
            return writeNewInPlace(path, target.path, bytes);
        if (diskFull(temporary.error))
            streamWriteError();
        if (temporary.error != ERROR_ACCESS_DENIED)
            cannotCreate(path);
        return writeExistingInPlace(check, bytes); // no new file in this folder: the only way left
    }
    TemporaryGuard guard(temporary);
    if (!writeAll(temporary.handle.get(), bytes) || !flush(temporary.handle.get()) ||
        !temporary.handle.close())
        streamWriteError();

    if (!exists) {
        if (!moveOver(temporary.path, target.path))
            cannotCreate(path);
        guard.release();
        return;
    }
    // ReplaceFileW opens the old file itself, sharing read, write and delete; our handle, which
    // shares read only, would make that fail.
    check.close();
    if (replace(path, target.path, temporary.path, guard) == Replaced::refused) {
        guard.remove();
        check = openExistingForWriting(target.path);
        if (!check.valid())
            cannotCreate(path);
        writeExistingInPlace(check, bytes);
    }
}

} // namespace skrivia::text

#endif // _WIN32
