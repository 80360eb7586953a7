// Reading on Windows: the share modes that let others read but keep writers out, wide paths,
// the messages for what cannot be read, and the path shown in them as UTF-8.
#include "text/TextFile.h"

#include "TestFiles.h"
#include "WindowsTestFiles.h"
#include "text/Error.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>

namespace skrivia::text {
namespace {

using namespace skrivia::text::testing;

constexpr std::size_t noLimit = std::size_t{1} << 30;
constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::string readError(const fs::path& path)
{
    try {
        readTextFile(path, noLimit);
    } catch (const Error& error) {
        return error.what();
    }
    return "(no error)";
}

std::string cannotOpen(const fs::path& path)
{
    return "Cannot open file " + utf8(path);
}

class WindowsRead : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(WindowsRead, OthersMayReadButNotWrite)
{
    const struct {
        const char* name;
        DWORD access;
        DWORD share;
        bool readable;
    } cases[] = {
        {"a reader who lets others read", GENERIC_READ, FILE_SHARE_READ, true},
        {"a reader who lets anyone in", GENERIC_READ, shareAll, true},
        {"a writer who lets anyone in", GENERIC_WRITE, shareAll, false},
        {"a reader and writer who lets others read", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
         false},
        {"a reader who lets nobody in", GENERIC_READ, 0, false},
    };
    const fs::path path = dir / "delad.txt";
    writeRaw(path, "held");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Handle other = openExisting(path, c.access, c.share);
        ASSERT_TRUE(other.valid());
        if (c.readable)
            EXPECT_EQ(readTextFile(path, noLimit).bytes, "held");
        else
            EXPECT_EQ(readError(path), cannotOpen(path));
    }
}

// Saved under exactly that name, with a temporary name of the same letters on the way, read
// back, and named in a message.
TEST_F(WindowsRead, SwedishLettersInThePathRoundTrip)
{
    const std::wstring name = L"\u00e4pple och \u00f6l p\u00e5 r\u00e5d \u00c5\u00c4\u00d6.txt";
    const fs::path folder = dir / L"m\u00e5nad";
    const fs::path path = folder / name;
    fs::create_directory(folder);
    const std::string first = "h\xe4lsning fr\xe5n \xf6n\r\n";
    const std::string second = allByteValues();

    writeTextFile(path, first);
    EXPECT_EQ(namesIn(folder), Names{name});
    EXPECT_EQ(readTextFile(path, noLimit).bytes, first);
    writeTextFile(path, second);
    EXPECT_EQ(namesIn(folder), Names{name});
    EXPECT_EQ(readRaw(path), second);
    EXPECT_EQ(readTextFile(path, noLimit).bytes, second);

    const fs::path missing = folder / L"\u00e5\u00e4\u00f6.txt";
    EXPECT_EQ(readError(missing), "Cannot open file " + utf8(dir.path()) +
                                      "\\m\xc3\xa5nad\\\xc3\xa5\xc3\xa4\xc3\xb6.txt");
}

TEST_F(WindowsRead, NamesTheFileItCannotOpen)
{
    writeRaw(dir / "plain", "x");
    fs::create_directory(dir / "folder");
    const fs::path cases[] = {
        dir / "missing.txt",        dir / "folder",           dir / "no such folder" / "file.txt",
        dir / "plain" / "file.txt", dir / "100%s %n <b>.txt",
    };
    for (const fs::path& path : cases)
        EXPECT_EQ(readError(path), cannotOpen(path));
}

TEST_F(WindowsRead, LeavesNoHandleOpen)
{
    const fs::path path = dir / "file";
    writeRaw(path, "bytes");
    fs::create_directory(dir / "folder");

    readTextFile(path, noLimit);
    readTextFile(path, 2); // stops before the end
    EXPECT_EQ(readError(dir / "folder"), cannotOpen(dir / "folder"));
    EXPECT_TRUE(nobodyHasItOpen(path));
}

TEST_F(WindowsRead, TheNullDeviceReadsAsEmpty)
{
    const FileBytes read = readTextFile("NUL", 1000);
    EXPECT_EQ(read.bytes, "");
    EXPECT_FALSE(read.exceedsLimit);
}

// A pipe whose writer holds it open: the load goes on while bytes keep coming, however slowly,
// and ends with the error once nothing has come for the idle limit.
TEST_F(WindowsRead, APipeThatFallsSilentEndsTheLoad)
{
    using namespace std::chrono_literals;
    const struct {
        const char* name;
        int chunks;
        bool closes;
        bool fails;
    } cases[] = {
        {"sends nothing", 0, false, true},
        {"sends a little and falls silent", 3, false, true},
        {"sends slowly and ends", 5, true, false},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path pipe = L"\\\\.\\pipe\\skrivia-test-" +
                              std::to_wstring(::GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++number);
        HANDLE server = ::CreateNamedPipeW(pipe.c_str(), PIPE_ACCESS_OUTBOUND,
                                           PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
        ASSERT_NE(server, INVALID_HANDLE_VALUE);
        // Each chunk comes after a pause shorter than the idle limit; all of them together
        // take longer than it.
        std::thread writing([&] {
            ::ConnectNamedPipe(server, nullptr);
            for (int i = 0; i < c.chunks; ++i) {
                std::this_thread::sleep_for(150ms);
                DWORD put = 0;
                ::WriteFile(server, "chunk", 5, &put, nullptr);
            }
            if (c.closes) {
                ::FlushFileBuffers(server); // until the reader has it all
                ::CloseHandle(std::exchange(server, INVALID_HANDLE_VALUE));
            }
        });
        std::string error;
        FileBytes read;
        try {
            read = readTextFile(pipe, noLimit, 400ms);
        } catch (const Error& e) {
            error = e.what();
        }
        writing.join();
        if (server != INVALID_HANDLE_VALUE)
            ::CloseHandle(server);
        EXPECT_EQ(error, c.fails ? cannotOpen(pipe) : "");
        if (!c.fails) {
            EXPECT_EQ(read.bytes, "chunkchunkchunkchunkchunk");
        }
    }
}

// A Windows path is UTF-16 and may hold a surrogate without its partner, which no UTF-8 can
// carry; the message shows U+FFFD there.
TEST(WindowsDisplayPath, IsThePathInUtf8)
{
    const struct {
        std::wstring path;
        std::string shown;
    } cases[] = {
        {L"C:\\plain.txt", "C:\\plain.txt"},
        {L"C:\\m\u00e5nad\\\u00e4pple \u00f6l.txt", "C:\\m\xc3\xa5nad\\\xc3\xa4pple \xc3\xb6l.txt"},
        {L"\u20ac \u4e2d", "\xe2\x82\xac \xe4\xb8\xad"},
        {L"\U0001F600.txt", "\xf0\x9f\x98\x80.txt"},
        {std::wstring(L"a") + wchar_t(0xD800) + L"b", "a\xef\xbf\xbd"
                                                      "b"},
        {std::wstring(L"a") + wchar_t(0xDC00), "a\xef\xbf\xbd"},
        {std::wstring(1, wchar_t(0xDC00)) + wchar_t(0xD800), "\xef\xbf\xbd\xef\xbf\xbd"},
        {L"%s %n <b>", "%s %n <b>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayPath(c.path), c.shown);
}

} // namespace
} // namespace skrivia::text
