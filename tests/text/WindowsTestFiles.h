#pragma once
// What the Windows file tests need beyond plain files: handles of the test's own that hold a
// file open as another program would, attributes, file identity, and the disks that the
// script running the tests made for them; and, under the same names as PosixTestFiles.h, what
// the tests of every platform ask of it.
#include "TestFiles.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace skrivia::text::testing {

// A handle for the test's own use: another program holding the file open.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    Handle(const Handle&) = delete;
    Handle& operator=(Handle&& other) noexcept
    {
        std::swap(handle_, other.handle_);
        return *this;
    }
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
inline bool nobodyHoldsIt(const fs::path& path)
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

// ---- what the tests of every platform ask ------------------------------------------------

inline const fs::path nullDevice = L"NUL";

// A name that holds what a message must show literally.
inline const fs::path oddName = L"100%s %n <b>.txt";

inline bool isLink(const fs::path& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Creating one takes a privilege or developer mode on Windows; Wine 8 reports success and makes
// nothing.
inline bool makeSymbolicLink(const fs::path& pointsTo, const fs::path& link)
{
    fs::path target = pointsTo;
    target.make_preferred();
    return ::CreateSymbolicLinkW(link.c_str(), target.c_str(),
                                 SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
           isLink(link);
}

// Another program holding the file open, with its access and what it shares.
using Holder = Handle;

struct Hold {
    const char* name;
    std::function<Holder(const fs::path&)> take;
};

inline Hold holdOpen(const char* name, DWORD access, DWORD share)
{
    return {name,
            [access, share](const fs::path& path) { return openExisting(path, access, share); }};
}

inline constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

struct ReadHold {
    Hold hold;
    bool readable;
};

inline std::vector<ReadHold> readHolds()
{
    return {
        {holdOpen("a reader who lets others read", GENERIC_READ, FILE_SHARE_READ), true},
        {holdOpen("a reader who lets anyone in", GENERIC_READ, shareAll), true},
        {holdOpen("a writer who lets anyone in", GENERIC_WRITE, shareAll), false},
        {holdOpen("a reader and writer who lets others read", GENERIC_READ | GENERIC_WRITE,
                  FILE_SHARE_READ),
         false},
        {holdOpen("a reader who lets nobody in", GENERIC_READ, 0), false},
    };
}

// Someone who writes the file, or who keeps writers out.
inline std::vector<Hold> holdsThatRefuseASave()
{
    return {
        holdOpen("a writer who lets anyone in", GENERIC_WRITE, shareAll),
        holdOpen("a reader who lets others read", GENERIC_READ, FILE_SHARE_READ),
        holdOpen("a reader who lets nobody in", GENERIC_READ, 0),
        holdOpen("a reader and writer who lets nobody in", GENERIC_READ | GENERIC_WRITE, 0),
    };
}

// A named pipe whose writer holds it open and sends what the test says when it says it.
class SlowSource {
public:
    SlowSource(const fs::path&, int number)
        : path_(L"\\\\.\\pipe\\skrivia-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                std::to_wstring(number)),
          server_(::CreateNamedPipeW(path_.c_str(), PIPE_ACCESS_OUTBOUND,
                                     PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr))
    {
    }

    bool ok() const { return server_.valid(); }
    const fs::path& path() const { return path_; }
    // Until the reader has opened the pipe.
    void connect() { ::ConnectNamedPipe(server_.get(), nullptr); }
    void send(std::string_view bytes)
    {
        DWORD put = 0;
        ::WriteFile(server_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
    }
    void close()
    {
        ::FlushFileBuffers(server_.get()); // until the reader has it all
        server_ = Handle(INVALID_HANDLE_VALUE);
    }

private:
    fs::path path_;
    Handle server_;
};

enum class DiskKind {
    small,   // too small for a megabyte: 64 KiB
    oneFile, // room for its folder and one file
};

// One of the disks that the script running the tests made, for one test: on the small disk a
// folder of its own, on the other the disk itself; what the test left there goes with the
// object, so that the next test finds the room.
class TestDisk {
public:
    TestDisk(const fs::path&, DiskKind kind)
    {
        const auto disk = testDisk(kind == DiskKind::small ? L"small" : L"one-file");
        if (!disk)
            return;
        path_ = kind == DiskKind::small ? *disk / "test" : *disk;
        clear();
        fs::create_directory(path_);
    }
    TestDisk(const TestDisk&) = delete;
    TestDisk& operator=(const TestDisk&) = delete;
    ~TestDisk() { clear(); }

    bool ok() const { return !path_.empty(); }
    const fs::path& path() const { return path_; }
    static constexpr const char* missing = "needs the disks of SKRIVIA_TEST_DISKS";

private:
    void clear()
    {
        std::error_code ignored;
        if (path_.empty() || !fs::is_directory(path_, ignored))
            return;
        for (const auto& entry : fs::directory_iterator(path_, ignored))
            fs::remove_all(entry.path(), ignored);
    }

    fs::path path_;
};

} // namespace skrivia::text::testing
