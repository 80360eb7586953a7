// The file layer's primitives on Windows: the system calls, and what their errors mean to the
// load and the save.
#include "FilePrimitives.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace skrivia::text::platform {

File::Native File::none() noexcept
{
    return INVALID_HANDLE_VALUE;
}

bool File::closeNative(Native native) noexcept
{
    return ::CloseHandle(native) != 0;
}

namespace {

bool isDisk(const File& file)
{
    return ::GetFileType(file.get()) == FILE_TYPE_DISK;
}

// The size a file on disk says it has; nothing for anything else.
std::optional<std::uint64_t> sizeOf(const File& file)
{
    LARGE_INTEGER size{};
    if (!isDisk(file) || !::GetFileSizeEx(file.get(), &size) || size.QuadPart < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(size.QuadPart);
}

bool moveTo(File& file, std::uint64_t offset)
{
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(offset);
    return ::SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN) != 0;
}

bool isMissing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The full name of the file the handle has open, links resolved; nothing where the system
// cannot say.
std::optional<fs::path> finalPathOf(const File& file)
{
    std::wstring resolved(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(
            file.get(), resolved.data(), static_cast<DWORD>(resolved.size()), VOLUME_NAME_DOS);
        if (length == 0)
            return std::nullopt;
        if (length < resolved.size()) {
            resolved.resize(length);
            return fs::path(resolved);
        }
        resolved.resize(length); // the length needed, counting the terminating NUL
    }
}

// Neither a folder nor a read-only file is saved over. The read-only attribute is the user's
// word that the file is not to be written, so we ask for it rather than leave it to the open
// for writing alone: where the attribute lives in permission bits, as under Wine, an account
// that permission bits do not bind would be let through.
bool refusesSave(DWORD attributes)
{
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0;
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

bool diskFull(DWORD error)
{
    constexpr DWORD quotaExceeded = 1295; // ERROR_DISK_QUOTA_EXCEEDED, which mingw-w64 lacks
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL || error == quotaExceeded;
}

bool reservationUnsupported(DWORD error)
{
    return error == ERROR_CALL_NOT_IMPLEMENTED || error == ERROR_NOT_SUPPORTED ||
           error == ERROR_INVALID_FUNCTION || error == ERROR_INVALID_PARAMETER;
}

bool moveOver(const fs::path& from, const fs::path& to)
{
    return ::MoveFileExW(from.c_str(), to.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

} // namespace

// ---- reading ----------------------------------------------------------------------------

// Sharing read only: others may read it meanwhile, and nobody who writes it may have it open,
// now or until we are done. A folder cannot be opened this way at all.
std::optional<Source> openForReading(const fs::path& path)
{
    File file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid())
        return std::nullopt;
    std::optional<std::uint64_t> size = sizeOf(file);
    return Source{std::move(file), size};
}

std::size_t readAt(File& file, std::uint64_t offset, char* into, std::size_t count)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!::ReadFile(file.get(), into, static_cast<DWORD>(count), &got, &at))
        return 0;
    return got;
}

bool rewind(File& file)
{
    return moveTo(file, 0);
}

// A pipe is asked what it holds before each read, and its handle is written synchronously:
// nothing to change.
bool stopBlocking(File&)
{
    return true;
}

// A pipe offers no read with a time-out, so a read of one that holds nothing would wait; one
// whose writer has gone says so as an error, which for us is its end.
Transfer readSome(File& file, char* into, std::size_t count)
{
    if (::GetFileType(file.get()) == FILE_TYPE_PIPE) {
        DWORD available = 0;
        if (::PeekNamedPipe(file.get(), nullptr, 0, nullptr, &available, nullptr) && available == 0)
            return Transfer{Transfer::Outcome::wouldWait, 0};
        if (available > 0)
            count = std::min<std::size_t>(count, available);
    }
    DWORD got = 0;
    if (!::ReadFile(file.get(), into, static_cast<DWORD>(count), &got, nullptr))
        return ::GetLastError() == ERROR_BROKEN_PIPE ? Transfer{Transfer::Outcome::moved, 0}
                                                     : Transfer{Transfer::Outcome::failed, 0};
    return Transfer{Transfer::Outcome::moved, got};
}

// The pipe is asked again every few milliseconds.
bool awaitInput(File& file, Deadline deadline)
{
    for (;;) {
        DWORD available = 0;
        if (!::PeekNamedPipe(file.get(), nullptr, 0, nullptr, &available, nullptr) || available > 0)
            return true; // bytes, or the end or an error, which the read then tells
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        ::Sleep(10);
    }
}

// ---- writing ----------------------------------------------------------------------------

Transfer writeSome(File& file, const char* bytes, std::size_t count)
{
    DWORD put = 0;
    if (!::WriteFile(file.get(), bytes, static_cast<DWORD>(count), &put, nullptr))
        return Transfer{Transfer::Outcome::failed, 0};
    return Transfer{Transfer::Outcome::moved, put};
}

// Never asked: a synchronous write does not come back before it has taken its bytes.
bool awaitRoom(File&, Deadline)
{
    return false;
}

bool syncToDisk(File& file)
{
    return ::FlushFileBuffers(file.get()) != 0;
}

bool cutAt(File& file, std::uint64_t length)
{
    return moveTo(file, length) && ::SetEndOfFile(file.get()) != 0;
}

bool mayWriteLength(std::size_t)
{
    return true;
}

// The allocation is only ever raised: one below the file's size would cut it.
Allocation allocateRoom(File& file, std::uint64_t size, std::size_t length)
{
    if (size >= length)
        return Allocation::done;
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(length);
    if (::SetFileInformationByHandle(file.get(), FileAllocationInfo, &allocation,
                                     sizeof allocation))
        return Allocation::done;
    return reservationUnsupported(::GetLastError()) ? Allocation::unsupported : Allocation::refused;
}

// Where the file system cannot reserve room by itself (Wine cannot), zeros after the old end.
bool growInto(File& file, std::uint64_t size, std::size_t length)
{
    const std::string zeros(64 * 1024, '\0');
    if (!moveTo(file, size))
        return false;
    for (std::uint64_t at = size; at < length;) {
        const auto chunk = static_cast<DWORD>(std::min<std::uint64_t>(zeros.size(), length - at));
        DWORD put = 0;
        if (!::WriteFile(file.get(), zeros.data(), chunk, &put, nullptr) || put == 0)
            return false;
        at += put;
    }
    return true;
}

// ---- the file a save writes -------------------------------------------------------------

// Its count of names and its attributes are left as a single plain file's where the file
// system cannot say: a plain replace is then the best we can do.
std::optional<FileFacts> describe(File& file)
{
    FileFacts facts;
    facts.storage = isDisk(file);
    facts.size = sizeOf(file);
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileInformationByHandle(file.get(), &info)) {
        facts.links = info.nNumberOfLinks;
        facts.metadata.attributes = info.dwFileAttributes;
    }
    return facts;
}

std::optional<Target> locateTarget(const fs::path& path)
{
    // Whether the file is there is for the open that follows to say: a device such as NUL
    // may have no attributes to show.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        if (attributes != INVALID_FILE_ATTRIBUTES && refusesSave(attributes))
            return std::nullopt;
        return Target{path, false};
    }
    // Opening with no access follows the link without touching the file it points to.
    const File link(::CreateFileW(path.c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!link.valid()) {
        if (!isMissing(::GetLastError()))
            return std::nullopt;
        return Target{path, true};
    }
    std::optional<fs::path> resolved = finalPathOf(link);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!resolved || !::GetFileInformationByHandle(link.get(), &info) ||
        refusesSave(info.dwFileAttributes))
        return std::nullopt;
    return Target{std::move(*resolved), false};
}

// Others may read while we write, as they may while we read.
Existing openToReplace(const fs::path& path)
{
    File file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return Existing{File(), isMissing(::GetLastError())};
    return Existing{std::move(file), false};
}

// The file is removed by the name it has itself, not the one the save was given: through a
// link, that is the file the link names, never the link.
InPlace openInPlace(const fs::path& path)
{
    File file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return InPlace{};
    const bool made = ::GetLastError() != ERROR_ALREADY_EXISTS;
    std::optional<fs::path> name = made ? finalPathOf(file) : std::nullopt;
    if (!name)
        return InPlace{std::move(file), std::nullopt};
    return InPlace{std::move(file), MadeFile{std::move(*name)}};
}

void removeMade(const MadeFile& made)
{
    ::DeleteFileW(made.name.c_str());
}

// ---- the new file beside the target -----------------------------------------------------

// No sharing keeps everyone out until it is complete; write-through so that the bytes are on
// disk by the time we flush.
Created createExclusive(const fs::path& path, const Metadata* replacing)
{
    const DWORD attributes = replacing ? carriedAttributes(replacing->attributes) : 0;
    const DWORD flags =
        (attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL) | FILE_FLAG_WRITE_THROUGH;
    File file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, flags, nullptr));
    if (file.valid())
        return Created{std::move(file), Creation::made};
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
        return Created{File(), Creation::nameTaken};
    if (diskFull(error))
        return Created{File(), Creation::noRoom};
    if (error == ERROR_ACCESS_DENIED)
        return Created{File(), Creation::folderRefuses};
    return Created{File(), Creation::failed};
}

void removeFile(const fs::path& path)
{
    ::DeleteFileW(path.c_str());
}

unsigned long long processId()
{
    return ::GetCurrentProcessId();
}

// The new file is given its attributes as it is made, and ReplaceFileW carries the rest.
bool takeOwner(File&, const Metadata&)
{
    return true;
}

bool takeModeAndAttributes(File&, File&, const Metadata&)
{
    return true;
}

// ReplaceFileW keeps what belongs to the old file (attributes, ACLs, creation time), which a
// plain move would lose. It opens the old file itself, sharing read, write and delete; our
// handle, which shares read only, would make that fail. Refused when the old name may not be
// given away though the file may be written, as when someone reads it without letting it be
// deleted; both files still have their own names then.
Replaced replace(const fs::path& temporary, const fs::path& target, File& existing)
{
    if (!existing.valid())
        return moveOver(temporary, target) ? Replaced::done : Replaced::failed;
    existing.close();
    if (::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                       REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                       nullptr))
        return Replaced::done;
    switch (::GetLastError()) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
        return Replaced::refused;
    case ERROR_FILE_NOT_FOUND: // someone removed the old file meanwhile: the name is free
        return moveOver(temporary, target) ? Replaced::done : Replaced::failed;
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
        // The old file is gone or renamed and the new one still has its temporary name.
        return moveOver(temporary, target) ? Replaced::done : Replaced::failedHoldingText;
    default:
        return Replaced::failed;
    }
}

// Nothing that a refused call raises here.
void withoutFatalSignals(const std::function<void()>& save)
{
    save();
}

} // namespace skrivia::text::platform
