// What reading and saving promise on every platform: each byte comes back as it went, and a
// read keeps no more than its limit.
#include "text/TextFile.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace skrivia::text {
namespace {

using namespace skrivia::text::testing;

constexpr std::size_t noLimit = std::size_t{1} << 30;

class TextFileBytes : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(TextFileBytes, EveryByteSurvivesBothDirections)
{
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"NUL between text", std::string("a\0\0b\r\n\0", 7)},
        {"only NUL", std::string(1000, '\0')},
        {"all 256 values", allByteValues()},
        {"random, past one read", randomBytes(200'003, 1)},
        {"random megabyte", randomBytes(1 << 20, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path written = dir / "written.txt";
        writeTextFile(written, c.bytes);
        EXPECT_EQ(readRaw(written), c.bytes);

        const fs::path planted = dir / "planted.txt";
        writeRaw(planted, c.bytes);
        const FileBytes read = readTextFile(planted, noLimit);
        EXPECT_EQ(read.bytes, c.bytes);
        EXPECT_FALSE(read.exceedsLimit);
    }
}

// A file larger than the limit is refused whole, by its size: none of it is read.
TEST_F(TextFileBytes, ReadsUpToTheLimitAndRefusesALargerFile)
{
    const struct {
        std::size_t size;
        std::size_t limit;
        bool exceeds;
    } cases[] = {
        {0, 0, false},      {1, 0, true},          {10, 10, false},      {11, 10, true},
        {100, 1000, false}, {65536, 65536, false}, {65537, 65536, true}, {300'000, 70'000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "size " << c.size << ", limit " << c.limit);
        const std::string bytes = randomBytes(c.size, static_cast<std::uint32_t>(c.size));
        writeRaw(dir / "file", bytes);
        const FileBytes read = readTextFile(dir / "file", c.limit);
        EXPECT_EQ(read.exceedsLimit, c.exceeds);
        EXPECT_EQ(read.bytes, c.exceeds ? std::string() : bytes);
    }
}

// A load for the document reads the bytes into a block behind the room it asks for, sized
// from the file's own size, and hands them over where they lie.
TEST_F(TextFileBytes, ALoadLeavesTheRoomAskedForBeforeTheBytes)
{
    const FrontRoom quarterPlusThree = [](std::size_t expected) { return expected / 4 + 3; };
    for (const std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(70'000), std::size_t(1) << 21}) {
        SCOPED_TRACE(::testing::Message() << "size " << size);
        const std::string bytes = randomBytes(size, static_cast<std::uint32_t>(size) + 5);
        writeRaw(dir / "file", bytes);
        const LoadedBytes loaded = loadTextFile(dir / "file", noLimit, quarterPlusThree);
        EXPECT_EQ(loaded.front, size / 4 + 3);
        EXPECT_EQ(loaded.size, size);
        EXPECT_GE(loaded.block.size(), loaded.front + loaded.size);
        EXPECT_EQ(loaded.text(), bytes);
        EXPECT_FALSE(loaded.exceedsLimit);
    }
    writeRaw(dir / "file", "too long");
    const LoadedBytes refused = loadTextFile(dir / "file", 7, quarterPlusThree);
    EXPECT_TRUE(refused.exceedsLimit);
    EXPECT_EQ(refused.size, 0u);
}

} // namespace
} // namespace skrivia::text
