// Reading the document's files on every platform: the sharing rules, the messages for what
// cannot be read, a source that falls silent, and a file refused by its shape before or while
// it is read. TextFilePosixTest.cpp and TextFileWindowsTest.cpp hold what only one platform has.
#include "text/TextFile.h"

#include "PlatformTestFiles.h"
#include "TestFiles.h"
#include "TextFileLimits.h"
#include "text/Error.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace skrivia::text {
namespace {

using namespace skrivia::text::testing;


std::string readError(const fs::path& path)
{
    try {
        readTextFile(path, noLimit);
    } catch (const Error& error) {
        return error.what();
    }
    return "(no error)";
}

class TextFileRead : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(TextFileRead, NamesTheFileItCannotOpen)
{
    writeRaw(dir / "plain", "x");
    fs::create_directory(dir / "folder");
    const fs::path cases[] = {
        dir / "missing.txt",        dir / "folder", dir / "no such folder" / "file.txt",
        dir / "plain" / "file.txt", dir / oddName,
    };
    for (const fs::path& path : cases)
        EXPECT_EQ(readError(path), cannotOpen(path));
}

TEST_F(TextFileRead, OthersMayReadButNotWrite)
{
    const fs::path path = dir / "delad.txt";
    writeRaw(path, "held");
    for (const ReadHold& c : readHolds()) {
        SCOPED_TRACE(c.hold.name);
        const Holder other = c.hold.take(path);
        ASSERT_TRUE(other.valid());
        if (c.readable)
            EXPECT_EQ(readTextFile(path, noLimit).bytes, "held");
        else
            EXPECT_EQ(readError(path), cannotOpen(path));
    }
}

TEST_F(TextFileRead, LeavesNothingOpen)
{
#ifndef _WIN32
    const int before = openDescriptorCount();
    if (before < 0)
        GTEST_SKIP() << "no /proc/self/fd";
#endif
    const fs::path path = dir / "file";
    writeRaw(path, "bytes");
    fs::create_directory(dir / "folder");

    readTextFile(path, noLimit);
    readTextFile(path, 2); // stops before the end
    EXPECT_EQ(readError(dir / "folder"), cannotOpen(dir / "folder"));
#ifndef _WIN32
    EXPECT_EQ(openDescriptorCount(), before);
#endif
    EXPECT_TRUE(nobodyHoldsIt(path));
}

TEST_F(TextFileRead, TheNullDeviceReadsAsEmpty)
{
    const FileBytes read = readTextFile(nullDevice, 1000);
    EXPECT_EQ(read.bytes, "");
    EXPECT_FALSE(read.exceedsLimit);
}

// Saved under exactly that name, with a temporary name of the same letters on the way, read
// back, and named in a message in UTF-8.
TEST_F(TextFileRead, SwedishLettersInThePathRoundTrip)
{
    const fs::path name = u8"\u00e4pple och \u00f6l p\u00e5 r\u00e5d \u00c5\u00c4\u00d6.txt";
    const fs::path folder = dir / u8"m\u00e5nad";
    const fs::path path = folder / name;
    fs::create_directory(folder);
    const std::string first = "h\xe4lsning fr\xe5n \xf6n\r\n";
    const std::string second = allByteValues();

    writeTextFile(path, first);
    EXPECT_EQ(namesIn(folder), Names{name.native()});
    EXPECT_EQ(readTextFile(path, noLimit).bytes, first);
    writeTextFile(path, second);
    EXPECT_EQ(namesIn(folder), Names{name.native()});
    EXPECT_EQ(readRaw(path), second);
    EXPECT_EQ(readTextFile(path, noLimit).bytes, second);

    const std::string separator(1, static_cast<char>(fs::path::preferred_separator));
    EXPECT_EQ(readError(folder / u8"\u00e5\u00e4\u00f6.txt"),
              "Cannot open file " + utf8(dir.path()) + separator + "m\xc3\xa5nad" + separator +
                  "\xc3\xa5\xc3\xa4\xc3\xb6.txt");
}

// A FIFO or pipe whose writer holds it open: the load goes on while bytes keep coming, however
// slowly, and ends with the error once nothing has come for the idle limit.
TEST_F(TextFileRead, ASourceThatFallsSilentEndsTheLoad)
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
        SlowSource source(dir.path(), ++number);
        ASSERT_TRUE(source.ok());
        // Each chunk comes after a pause shorter than the idle limit; all of them together
        // take longer than it.
        std::thread writing([&] {
            source.connect();
            for (int i = 0; i < c.chunks; ++i) {
                std::this_thread::sleep_for(150ms);
                source.send("chunk");
            }
            if (c.closes)
                source.close();
        });
        std::string error;
        FileBytes read;
        try {
            read = readTextFile(source.path(), noLimit, 400ms);
        } catch (const Error& e) {
            error = e.what();
        }
        writing.join();
        EXPECT_EQ(error, c.fails ? cannotOpen(source.path()) : "");
        if (!c.fails) {
            EXPECT_EQ(read.bytes, "chunkchunkchunkchunkchunk");
        }
    }
}

// Of two files of the same size, the one of lone breaks only would need more than the room
// for its conversion, twice its size, and is refused by its samples before it is read; the
// one of long lines is read whole from its first byte, with its breaks counted.
TEST_F(TextFileRead, AFileIsRefusedByItsShapeAndOneOfLongLinesOfTheSameSizeIsRead)
{
    const std::size_t size = 8 * MB;
    std::string longLines;
    while (longLines.size() < size)
        longLines += std::string(1022, 'x') + "\r\n";
    longLines.resize(size);
    writeRaw(dir / "breaks", std::string(size, '\n'));
    writeRaw(dir / "long", longLines);

    ShapeLimit breaks{12 * MB};
    const LoadedBytes refused = loadTextFile(dir / "breaks", breaks.limit(), noRoom);
    EXPECT_TRUE(refused.exceedsLimit);
    EXPECT_EQ(refused.size, 0u);
    EXPECT_EQ(breaks.largest.bytes, size);
    EXPECT_GT(breaks.largest.loneBreaks, size / 2); // the samples' estimate, before any read

    ShapeLimit lines{12 * MB};
    const LoadedBytes read = loadTextFile(dir / "long", lines.limit(), noRoom);
    EXPECT_FALSE(read.exceedsLimit);
    EXPECT_TRUE(read.text() == longLines);
    EXPECT_EQ(read.shape.crLfBreaks, size / 1024);
    EXPECT_EQ(read.shape.loneBreaks, 0u);
}

// Samples can miss a dense region: the breaks counted as the bytes come in refuse the file
// all the same, and nothing of it is kept.
TEST_F(TextFileRead, BreaksThatTheSamplesMissAreCountedDuringTheRead)
{
    const std::size_t size = 64 * MB;
    std::string text(size, 'x');
    // Between the first sample and the second, which lie a fifteenth of the file apart.
    std::fill_n(text.begin() + std::ptrdiff_t(size / 30), 2 * MB, '\n');
    writeRaw(dir / "dense", text);

    // Room for the file as the samples see it, without breaks, but not for its index and its
    // 2 MB more once the breaks are CR LF.
    ShapeLimit limit{69 * MB};
    const LoadedBytes read = loadTextFile(dir / "dense", limit.limit(), noRoom);
    EXPECT_TRUE(read.exceedsLimit);
    EXPECT_EQ(read.size, 0u);
    EXPECT_GE(limit.largest.loneBreaks, 2 * MB);
}

} // namespace
} // namespace skrivia::text
