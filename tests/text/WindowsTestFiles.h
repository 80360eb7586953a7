#pragma once
// What the Windows file tests need beyond plain files: handles of the test's own that hold a
// file open as another program would, attributes, file identity, and the disks that the
// script running the tests made for them.
#include "TestFiles.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace skrivia::text::testing {

// A handle for the test's own use: another program holding the file open.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle()
    {
        if (valid())
            ::CloseHandle(handle_);
    }

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

inline Handle openExisting(const fs::path& path, DWORD access, DWORD share)
{
    return Handle(::CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Nobody has the file open, we included: an open that shares nothing gets it.
inline bool nobodyHasItOpen(const fs::path& path)
{
    return openExisting(path, GENERIC_READ | GENERIC_WRITE, 0).valid();
}

// What the handle reads from where it stands to the end; a handle that was open before a save
// shows which file it still has.
inline std::string readThrough(const Handle& handle)
{
    LARGE_INTEGER start{};
    if (!::SetFilePointerEx(handle.get(), start, nullptr, FILE_BEGIN))
        throw std::runtime_error("cannot seek");
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(handle.get(), buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    return bytes;
}

inline DWORD attributesOf(const fs::path& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        throw std::runtime_error("no attributes for " + utf8(path));
    return attributes;
}

inline void setAttributes(const fs::path& path, DWORD attributes)
{
    if (!::SetFileAttributesW(path.c_str(), attributes))
        throw std::runtime_error("cannot set attributes of " + utf8(path));
}

// The volume and the index of the file a name leads to: a new value after a save shows that
// the file was replaced, the same value that it was written where it lay.
struct FileId {
    DWORD volume;
    std::uint64_t index;
    bool operator==(const FileId&) const = default;
};

inline FileId fileIdOf(const fs::path& path)
{
    const Handle handle(::CreateFileW(path.c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!handle.valid() || !::GetFileInformationByHandle(handle.get(), &info))
        throw std::runtime_error("no file index for " + utf8(path));
    return FileId{info.dwVolumeSerialNumber,
                  (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

inline std::ostream& operator<<(std::ostream& out, const FileId& id)
{
    return out << id.volume << ':' << id.index;
}

// Wine says who it is through an export of its ntdll that Windows does not have; a test
// uses it only to let pass what Wine is known to leave behind.
inline bool runningUnderWine()
{
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

// Disks that a test cannot make on Windows but the script that runs the tests may: it names
// a folder in SKRIVIA_TEST_DISKS that holds "small", a disk too small for a megabyte, and
// "one-file", a disk with room for a single file. Nothing for a disk it has not made.
inline std::optional<fs::path> testDisk(const wchar_t* name)
{
    std::wstring folder(32'768, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(L"SKRIVIA_TEST_DISKS", folder.data(),
                                                   static_cast<DWORD>(folder.size()));
    if (length == 0 || length >= folder.size())
        return std::nullopt;
    folder.resize(length);
    fs::path disk = fs::path(folder) / name;
    std::error_code error;
    if (!fs::is_directory(disk, error))
        return std::nullopt;
    return disk;
}

} // namespace skrivia::text::testing
