// Saving on every platform: the old file is replaced only once the new bytes are on disk, it
// keeps its name and links, a file someone holds, a folder and a full disk leave it as it was,
// and where other names share the file it is written in place, its room reserved first.
// SafeSavePosixTest.cpp and SafeSaveWindowsTest.cpp hold what only one platform has.
#include "text/TextFile.h"

#include "PlatformTestFiles.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skrivia::text {
namespace {

using namespace skrivia::text::testing;

class SafeSave : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(SafeSave, ReplacesTheFileWithExactlyTheseBytes)
{
    const struct {
        const char* name;
        std::string before;
        std::string after;
    } cases[] = {
        {"shorter", randomBytes(5000, 1), "kort"},
        {"longer", "kort", randomBytes(300'000, 2)},
        {"empty", oldBytes, ""},
        {"all byte values", oldBytes, allByteValues()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / "dokument.txt";
        writeRaw(path, c.before);
        const FileId old = fileIdOf(path);
        writeTextFile(path, c.after);
        EXPECT_EQ(readRaw(path), c.after);
        // A new file shows it was replaced, not rewritten where it lay.
        EXPECT_NE(fileIdOf(path), old);
        EXPECT_EQ(namesIn(dir.path()), namesOf({"dokument.txt"}));
    }
}

// A text in pieces (the document's blocks) is written as they lie, one after the other, empty
// ones too, both to a new file beside the target and where the file lies (a second name).
TEST_F(SafeSave, WritesATextInPiecesAsOneFile)
{
    const std::string large = randomBytes(300'000, 3);
    const std::vector<std::string_view> pieces = {"a", "", std::string_view(large).substr(0, 70'000),
                                                  "\r\n", std::string_view(large).substr(70'000), "z"};
    const auto joined = [](BytePieces some) {
        std::string bytes;
        for (const std::string_view piece : some)
            bytes.append(piece);
        return bytes;
    };
    const std::string whole = joined(pieces);
    ASSERT_EQ(whole.size(), large.size() + 4);
    const fs::path first = dir / "first";
    writeRaw(first, oldBytes);
    writeTextFile(first, BytePieces(pieces));
    EXPECT_EQ(readRaw(first), whole);

    const fs::path second = dir / "second";
    fs::create_hard_link(first, second);
    const FileId id = fileIdOf(first);
    writeTextFile(second, BytePieces(pieces).subspan(2, 2));
    EXPECT_EQ(fileIdOf(second), id) << "written where it lies";
    EXPECT_EQ(readRaw(first), joined(BytePieces(pieces).subspan(2, 2)));
    EXPECT_EQ(namesIn(dir.path()), namesOf({"first", "second"}));
}

TEST_F(SafeSave, CreatesAMissingFileUnderExactlyThatName)
{
    const fs::path path = dir / "ny.txt";
    writeTextFile(path, newBytes);
    EXPECT_EQ(readRaw(path), newBytes);
    EXPECT_EQ(namesIn(dir.path()), namesOf({"ny.txt"}));
}

// The temporary name must be shortened to fit beside a long name: one whose cut would split a
// character in UTF-8 and a surrogate pair in UTF-16, short enough in UTF-8 for a host file
// system under Wine; and on POSIX, where a name's limit is in bytes, one of 255 bytes, the
// longest a folder takes.
TEST_F(SafeSave, ALongNameIsStillReplaced)
{
    std::vector<fs::path> names{std::u8string(199, u8'a') + u8"\U0001F600" +
                                std::u8string(49, u8'a')};
#ifndef _WIN32
    std::u8string longest;
    for (int i = 0; i < 127; ++i)
        longest += u8"\u00e5";
    names.push_back(longest + u8"a");
#endif
    for (const fs::path& name : names) {
        SCOPED_TRACE(utf8(name));
        const fs::path path = dir / name;
        writeRaw(path, oldBytes);
        const FileId old = fileIdOf(path);
        writeTextFile(path, newBytes);
        EXPECT_EQ(readRaw(path), newBytes);
        EXPECT_NE(fileIdOf(path), old);
        EXPECT_EQ(namesIn(dir.path()), Names{name.native()});
        fs::remove(path);
    }
}

TEST_F(SafeSave, ASymbolicLinkStaysALinkAndItsTargetIsReplaced)
{
    fs::create_directories(dir / "links");
    fs::create_directories(dir / "files");
    const fs::path target = dir / "files" / "target.txt";
    writeRaw(target, oldBytes);
    const struct {
        const char* name;
        fs::path link;
        fs::path pointsTo;
    } cases[] = {
        {"absolute", dir / "links" / "absolute", target},
        {"relative", dir / "links" / "relative", "../files/target.txt"},
        {"link to a link", dir / "links" / "chain", "absolute"},
    };
    for (const auto& c : cases) {
        if (!makeSymbolicLink(c.pointsTo, c.link))
            GTEST_SKIP() << "symbolic links cannot be made here";
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeRaw(target, oldBytes);
        const FileId old = fileIdOf(target);
        writeTextFile(c.link, newBytes + c.name);
        EXPECT_EQ(readRaw(target), newBytes + c.name);
        EXPECT_NE(fileIdOf(target), old);
        EXPECT_TRUE(isLink(c.link));
        EXPECT_EQ(fileIdOf(c.link), fileIdOf(target));
#ifndef _WIN32
        EXPECT_EQ(fs::read_symlink(c.link), c.pointsTo); // which Windows' library cannot read
#endif
        EXPECT_EQ(namesIn(dir / "files"), namesOf({"target.txt"}));
        EXPECT_EQ(namesIn(dir / "links"), namesOf({"absolute", "relative", "chain"}));
    }
}

TEST_F(SafeSave, ADanglingLinkIsWrittenThrough)
{
    const fs::path link = dir / "link";
    if (!makeSymbolicLink("not yet.txt", link))
        GTEST_SKIP() << "symbolic links cannot be made here";
    writeTextFile(link, newBytes);
    EXPECT_TRUE(isLink(link));
    EXPECT_EQ(readRaw(dir / "not yet.txt"), newBytes);
    EXPECT_EQ(namesIn(dir.path()), namesOf({"link", "not yet.txt"}));
}

TEST_F(SafeSave, HardLinkedNamesStillShareTheFile)
{
    const fs::path first = dir / "first";
    const fs::path second = dir / "second";
    writeRaw(first, oldBytes);
    fs::create_hard_link(first, second);
    const FileId id = fileIdOf(first);
    writeTextFile(second, newBytes);
    EXPECT_EQ(fileIdOf(first), id);
    EXPECT_EQ(fileIdOf(second), id);
    EXPECT_EQ(readRaw(first), newBytes);
    EXPECT_EQ(namesIn(dir.path()), namesOf({"first", "second"}));
}

TEST_F(SafeSave, NamesTheFileItCannotCreate)
{
    fs::create_directory(dir / "folder");
    writeRaw(dir / "plain", oldBytes);
    const fs::path cases[] = {
        dir / "folder",
        dir / "no such folder" / "file.txt",
        dir / "plain" / "file.txt",
        dir / "no such folder" / oddName,
        dir / u8"ingen s\u00e5dan mapp" / oddName,
    };
    for (const fs::path& path : cases)
        EXPECT_EQ(saveError(path, newBytes), cannotCreate(path));
    EXPECT_EQ(namesIn(dir.path()), namesOf({"folder", "plain"}));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
    EXPECT_EQ(readRaw(dir / "plain"), oldBytes);
}

// Someone who writes the file, or who keeps writers out, holds it: the save must not go round
// them by a replace.
TEST_F(SafeSave, AFileSomeoneHoldsIsLeftAlone)
{
    const fs::path path = dir / "upptagen.txt";
    for (const Hold& hold : holdsThatRefuseASave()) {
        SCOPED_TRACE(hold.name);
        writeRaw(path, oldBytes);
        const FileId old = fileIdOf(path);
        {
            const Holder other = hold.take(path);
            ASSERT_TRUE(other.valid());
            EXPECT_EQ(saveError(path, newBytes), cannotCreate(path));
        }
        EXPECT_EQ(readRaw(path), oldBytes);
        EXPECT_EQ(fileIdOf(path), old);
        EXPECT_EQ(namesIn(dir.path()), namesOf({"upptagen.txt"}));
        EXPECT_TRUE(nobodyHoldsIt(path));
    }
}

TEST_F(SafeSave, TheNullDeviceIsWrittenNotReplaced)
{
    EXPECT_EQ(saveError(nullDevice, newBytes), "(no error)");
}

TEST_F(SafeSave, LeavesNothingOpen)
{
#ifndef _WIN32
    const int before = openDescriptorCount();
    if (before < 0)
        GTEST_SKIP() << "no /proc/self/fd";
#endif
    fs::create_directory(dir / "folder");
    writeRaw(dir / "first", oldBytes);
    fs::create_hard_link(dir / "first", dir / "second");

    writeTextFile(dir / "new", newBytes);
    writeTextFile(dir / "new", newBytes);
    writeTextFile(dir / "second", newBytes);
    saveError(dir / "folder", newBytes);
#ifndef _WIN32
    saveError("/dev/full", newBytes);
    EXPECT_EQ(openDescriptorCount(), before);
#endif
    for (const char* name : {"new", "first", "second"})
        EXPECT_TRUE(nobodyHoldsIt(dir / name)) << name;
    EXPECT_TRUE(fs::remove(dir / "folder"));
}

TEST_F(SafeSave, AFullDiskLeavesTheOldFile)
{
    const TestDisk disk(dir.path(), DiskKind::small);
    if (!disk.ok())
        GTEST_SKIP() << TestDisk::missing;
    const fs::path path = disk.path() / "dokument.txt";
    writeRaw(path, oldBytes);
    const FileId old = fileIdOf(path);
    EXPECT_EQ(saveError(path, randomBytes(1 << 20, 4)), "Stream write error");
    EXPECT_EQ(readRaw(path), oldBytes);
    EXPECT_EQ(fileIdOf(path), old);
    EXPECT_EQ(namesIn(disk.path()), namesOf({"dokument.txt"}));
}

// A hard-linked file can only be written in place. Its room is reserved first, so a disk too
// full for the new text fails the save with every old byte still there, under both names.
TEST_F(SafeSave, AnInPlaceSaveReservesItsRoomBeforeTouchingTheOldText)
{
    const std::string old8k = randomBytes(8 * 1024, 7);
    const struct {
        const char* name;
        std::size_t left;
        std::size_t newSize;
        bool fits;
    } cases[] = {
        {"room for the growth only", 16 * 1024, 20 * 1024, true},
        {"too little room for the growth", 8 * 1024, 32 * 1024, false},
        {"no room at all", 0, 1 << 20, false},
        {"no room, but a shorter text", 0, 1000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TestDisk disk(dir.path(), DiskKind::small);
        if (!disk.ok())
            GTEST_SKIP() << TestDisk::missing;
        const fs::path first = disk.path() / "first";
        const fs::path second = disk.path() / "second";
        writeRaw(first, old8k);
        fs::create_hard_link(first, second);
        fillLeaving(disk.path() / "filler", c.left);
        const std::string text = randomBytes(c.newSize, 8);

        EXPECT_EQ(saveError(second, text), c.fits ? "(no error)" : "Stream write error");
        EXPECT_EQ(readRaw(first), c.fits ? text : old8k);
        EXPECT_EQ(fileIdOf(first), fileIdOf(second));
        EXPECT_EQ(namesIn(disk.path()),
                  namesOf({"filler", "first", "second"}));
    }
}

// With no room on the disk for a new file beside the old one, the save fails and the old file
// is left whole: writing it in place would gamble it on the room that is left.
TEST_F(SafeSave, ADiskWithoutRoomForASecondFileFailsTheSave)
{
    const TestDisk disk(dir.path(), DiskKind::oneFile);
    if (!disk.ok())
        GTEST_SKIP() << TestDisk::missing;
    const fs::path path = disk.path() / "dokument.txt";
    writeRaw(path, randomBytes(8 * 1024, 9));
    const std::string before = readRaw(path);
    const FileId old = fileIdOf(path);

    EXPECT_EQ(saveError(path, randomBytes(32 * 1024, 10)), "Stream write error");
    EXPECT_EQ(readRaw(path), before);
    EXPECT_EQ(fileIdOf(path), old);
    EXPECT_EQ(saveError(disk.path() / "ny.txt", newBytes), cannotCreate(disk.path() / "ny.txt"));
    EXPECT_EQ(namesIn(disk.path()), namesOf({"dokument.txt"}));
}

} // namespace
} // namespace skrivia::text
