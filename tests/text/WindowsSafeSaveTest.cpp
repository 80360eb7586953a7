// Saving on Windows: the old file is replaced through ReplaceFileW once the new bytes are on
// disk and keeps its attributes; a read-only file, a file someone holds, a folder and a full
// disk all leave the old file as it was; where the name may not be given away or where other
// names share the file, it is written in place, its room reserved first.
#include "text/TextFile.h"

#include "TestFiles.h"
#include "WindowsTestFiles.h"
#include "text/Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <string>

namespace skrivia::text {
namespace {

using namespace skrivia::text::testing;

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

const std::string oldBytes = "gammal text\r\nrad tv\xe5\r\n";
const std::string newBytes = std::string("ny text\r\n\0\xff\x80 slut", 17);

std::string cannotCreate(const fs::path& path)
{
    return "Cannot create file " + utf8(path);
}

// Wine's ReplaceFileW first takes a name from GetTempFileNameW ("rf" and four hex digits,
// ".tmp") to move the old file to; where the old file cannot be moved it fails and leaves that
// empty file behind. Windows has no such step. Only under Wine are those names let pass.
Names withoutWineLeftovers(Names names)
{
    if (!runningUnderWine())
        return names;
    std::erase_if(names, [](const std::wstring& name) {
        // Wine's temporary names are "rf", one to four hex digits without leading zeros, ".tmp".
        if (name.size() < 7 || name.size() > 10 || !name.starts_with(L"rf") || !name.ends_with(L".tmp"))
            return false;
        return std::all_of(name.begin() + 2, name.end() - 4, [](wchar_t c) { return std::iswxdigit(c); });
    });
    return names;
}

class WindowsSave : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(WindowsSave, ReplacesTheFileWithExactlyTheseBytes)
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
        // A new file index shows the file was replaced, not rewritten where it lay.
        EXPECT_NE(fileIdOf(path), old);
        EXPECT_EQ(namesIn(dir.path()), Names{L"dokument.txt"});
    }
}

TEST_F(WindowsSave, CreatesAMissingFileUnderExactlyThatName)
{
    const fs::path path = dir / "ny.txt";
    writeTextFile(path, newBytes);
    EXPECT_EQ(readRaw(path), newBytes);
    EXPECT_EQ(attributesOf(path) &
                  (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY),
              0u);
    EXPECT_EQ(namesIn(dir.path()), Names{L"ny.txt"});
}

// Hidden and system belong to the file, not to its bytes; a save keeps them.
TEST_F(WindowsSave, KeepsTheFileAttributes)
{
    constexpr DWORD watched = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    for (const DWORD attributes :
         {DWORD{FILE_ATTRIBUTE_HIDDEN}, DWORD{FILE_ATTRIBUTE_SYSTEM}, watched}) {
        SCOPED_TRACE(::testing::Message() << "attributes " << attributes);
        const fs::path path = dir / "dold.txt";
        writeRaw(path, oldBytes);
        setAttributes(path, attributes);
        const FileId old = fileIdOf(path);
        writeTextFile(path, newBytes);
        EXPECT_EQ(readRaw(path), newBytes);
        EXPECT_NE(fileIdOf(path), old);
        EXPECT_EQ(attributesOf(path) & watched, attributes);
        EXPECT_EQ(namesIn(dir.path()), Names{L"dold.txt"});
        setAttributes(path, FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(WindowsSave, AReadOnlyFileIsLeftAlone)
{
    for (const DWORD attributes :
         {DWORD{FILE_ATTRIBUTE_READONLY}, DWORD{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN}}) {
        SCOPED_TRACE(::testing::Message() << "attributes " << attributes);
        const fs::path path = dir / "skrivskyddad.txt";
        writeRaw(path, oldBytes);
        setAttributes(path, attributes);
        const FileId old = fileIdOf(path);
        EXPECT_EQ(saveError(path, newBytes), cannotCreate(path));
        EXPECT_EQ(readRaw(path), oldBytes);
        EXPECT_EQ(fileIdOf(path), old);
        EXPECT_EQ(attributesOf(path) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
                  attributes);
        EXPECT_EQ(namesIn(dir.path()), Names{L"skrivskyddad.txt"});
        setAttributes(path, FILE_ATTRIBUTE_NORMAL);
    }
}

// Someone who writes the file, or who keeps writers out, holds it: the save must not go round
// them by a replace.
TEST_F(WindowsSave, AFileSomeoneHoldsIsLeftAlone)
{
    const struct {
        const char* name;
        DWORD access;
        DWORD share;
    } cases[] = {
        {"a writer who lets anyone in", GENERIC_WRITE, shareAll},
        {"a reader who lets others read", GENERIC_READ, FILE_SHARE_READ},
        {"a reader who lets nobody in", GENERIC_READ, 0},
        {"a reader and writer who lets nobody in", GENERIC_READ | GENERIC_WRITE, 0},
    };
    const fs::path path = dir / "upptagen.txt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeRaw(path, oldBytes);
        const FileId old = fileIdOf(path);
        {
            const Handle other = openExisting(path, c.access, c.share);
            ASSERT_TRUE(other.valid());
            EXPECT_EQ(saveError(path, newBytes), cannotCreate(path));
        }
        EXPECT_EQ(readRaw(path), oldBytes);
        EXPECT_EQ(fileIdOf(path), old);
        EXPECT_EQ(namesIn(dir.path()), Names{L"upptagen.txt"});
        EXPECT_TRUE(nobodyHasItOpen(path));
    }
}

// A reader who lets others write and delete does not stand in the way: the file is replaced
// and the reader keeps reading the old bytes from the file it has open.
TEST_F(WindowsSave, AReaderWhoLetsAnyoneInKeepsTheOldFile)
{
    const fs::path path = dir / L"l\u00e4ses.txt";
    writeRaw(path, oldBytes);
    const FileId old = fileIdOf(path);
    const Handle reader = openExisting(path, GENERIC_READ, shareAll);
    ASSERT_TRUE(reader.valid());
    writeTextFile(path, newBytes);
    EXPECT_EQ(readRaw(path), newBytes);
    EXPECT_NE(fileIdOf(path), old);
    EXPECT_EQ(readThrough(reader), oldBytes);
}

// A reader who lets others write but not delete keeps the name from being given to another
// file; the save then writes the file where it lies, and the reader sees the new bytes.
TEST_F(WindowsSave, AReaderWhoForbidsDeletingGetsTheFileWrittenInPlace)
{
    const fs::path path = dir / L"l\u00e4ses.txt";
    writeRaw(path, oldBytes);
    const FileId old = fileIdOf(path);
    {
        const Handle reader = openExisting(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(reader.valid());
        writeTextFile(path, newBytes);
        EXPECT_EQ(readThrough(reader), newBytes);
    }
    EXPECT_EQ(readRaw(path), newBytes);
    EXPECT_EQ(fileIdOf(path), old);
    EXPECT_TRUE(nobodyHasItOpen(path));
    EXPECT_EQ(withoutWineLeftovers(namesIn(dir.path())), Names{L"l\u00e4ses.txt"});
}

TEST_F(WindowsSave, NamesTheFileItCannotCreate)
{
    fs::create_directory(dir / "folder");
    writeRaw(dir / "plain", oldBytes);
    const fs::path cases[] = {
        dir / "folder",
        dir / "no such folder" / "file.txt",
        dir / "plain" / "file.txt",
        dir / L"ingen s\u00e5dan mapp" / "100%s %n <b>.txt",
    };
    for (const fs::path& path : cases)
        EXPECT_EQ(saveError(path, newBytes), cannotCreate(path));
    EXPECT_EQ(namesIn(dir.path()), (Names{L"folder", L"plain"}));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
    EXPECT_EQ(readRaw(dir / "plain"), oldBytes);
}

TEST_F(WindowsSave, HardLinkedNamesStillShareTheFile)
{
    const fs::path first = dir / "first";
    const fs::path second = dir / "second";
    writeRaw(first, oldBytes);
    ASSERT_TRUE(::CreateHardLinkW(second.c_str(), first.c_str(), nullptr));
    const FileId id = fileIdOf(first);
    writeTextFile(second, newBytes);
    EXPECT_EQ(fileIdOf(first), id);
    EXPECT_EQ(fileIdOf(second), id);
    EXPECT_EQ(readRaw(first), newBytes);
    EXPECT_EQ(namesIn(dir.path()), (Names{L"first", L"second"}));
}

TEST_F(WindowsSave, ALongNameIsStillReplaced)
{
    // Long enough that the temporary name must be shortened to stay within the 255 UTF-16
    // units of a name, with a surrogate pair where a plain cut would split it; short enough
    // in UTF-8 for a host file system under Wine.
    std::wstring name(199, L'a');
    name += L"\U0001F600";
    name += std::wstring(49, L'a');
    ASSERT_EQ(name.size(), 250u);
    const fs::path path = dir / name;
    writeRaw(path, oldBytes);
    const FileId old = fileIdOf(path);
    writeTextFile(path, newBytes);
    EXPECT_EQ(readRaw(path), newBytes);
    EXPECT_NE(fileIdOf(path), old);
    EXPECT_EQ(namesIn(dir.path()), Names{name});
}

TEST_F(WindowsSave, ASymbolicLinkStaysALinkAndItsTargetIsReplaced)
{
    fs::create_directory(dir / "files");
    const fs::path target = dir / "files" / "target.txt";
    const fs::path link = dir / "link.txt";
    writeRaw(target, oldBytes);
    // Creating one takes a privilege or developer mode on Windows; Wine 8 reports success and
    // makes nothing.
    if (!::CreateSymbolicLinkW(link.c_str(), target.c_str(),
                               SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
        !fs::exists(link) || !(attributesOf(link) & FILE_ATTRIBUTE_REPARSE_POINT))
        GTEST_SKIP() << "symbolic links cannot be made here";
    const FileId old = fileIdOf(target);
    writeTextFile(link, newBytes);
    EXPECT_EQ(readRaw(target), newBytes);
    EXPECT_NE(fileIdOf(target), old);
    EXPECT_TRUE(attributesOf(link) & FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ(fileIdOf(link), fileIdOf(target));
    EXPECT_EQ(namesIn(dir / "files"), Names{L"target.txt"});
    EXPECT_EQ(namesIn(dir.path()), (Names{L"files", L"link.txt"}));
}

TEST_F(WindowsSave, TheNullDeviceIsWrittenNotReplaced)
{
    EXPECT_EQ(saveError("NUL", newBytes), "(no error)");
}

TEST_F(WindowsSave, LeavesNoHandleOpen)
{
    fs::create_directory(dir / "folder");
    writeRaw(dir / "first", oldBytes);
    ASSERT_TRUE(::CreateHardLinkW((dir / "second").c_str(), (dir / "first").c_str(), nullptr));

    writeTextFile(dir / "new", newBytes);
    writeTextFile(dir / "new", newBytes);
    writeTextFile(dir / "second", newBytes);
    saveError(dir / "folder", newBytes);
    for (const char* name : {"new", "first", "second"})
        EXPECT_TRUE(nobodyHasItOpen(dir / name)) << name;
    EXPECT_TRUE(fs::remove(dir / "folder"));
}

// A folder of its own on a test disk, removed with what is in it so that the next test finds
// the room.
class DiskFolder {
public:
    DiskFolder(const fs::path& disk, const char* name) : path_(disk / name)
    {
        fs::remove_all(path_);
        fs::create_directory(path_);
    }
    DiskFolder(const DiskFolder&) = delete;
    DiskFolder& operator=(const DiskFolder&) = delete;
    ~DiskFolder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST_F(WindowsSave, AFullDiskLeavesTheOldFile)
{
    const auto disk = testDisk(L"small");
    if (!disk)
        GTEST_SKIP() << "needs the small disk of SKRIVIA_TEST_DISKS";
    const DiskFolder folder(*disk, "replace");
    const fs::path path = folder.path() / "dokument.txt";
    writeRaw(path, oldBytes);
    const FileId old = fileIdOf(path);
    EXPECT_EQ(saveError(path, randomBytes(1 << 20, 4)), "Stream write error");
    EXPECT_EQ(readRaw(path), oldBytes);
    EXPECT_EQ(fileIdOf(path), old);
    EXPECT_EQ(namesIn(folder.path()), Names{L"dokument.txt"});
}

// A hard-linked file can only be written in place. Its room is reserved first, so a disk too
// full for the new text fails the save with every old byte still there, under both names.
TEST_F(WindowsSave, AnInPlaceSaveReservesItsRoomBeforeTouchingTheOldText)
{
    const auto disk = testDisk(L"small");
    if (!disk)
        GTEST_SKIP() << "needs the small disk of SKRIVIA_TEST_DISKS";
    const std::string old8k = randomBytes(8 * 1024, 7);
    const struct {
        const char* name;
        std::size_t newSize;
        bool fits;
    } cases[] = {{"room for the growth", 20 * 1024, true}, {"no room", 1 << 20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DiskFolder folder(*disk, "in place");
        const fs::path first = folder.path() / "first";
        const fs::path second = folder.path() / "second";
        writeRaw(first, old8k);
        ASSERT_TRUE(::CreateHardLinkW(second.c_str(), first.c_str(), nullptr));
        const std::string text = randomBytes(c.newSize, 8);
        EXPECT_EQ(saveError(second, text), c.fits ? "(no error)" : "Stream write error");
        EXPECT_EQ(readRaw(first), c.fits ? text : old8k);
        EXPECT_EQ(fileIdOf(first), fileIdOf(second));
        EXPECT_EQ(namesIn(folder.path()), (Names{L"first", L"second"}));
    }
}

// With no room on the disk for a new file beside the old one, the save fails and the old file
// is left whole: writing it in place would gamble it on the room that is left.
TEST_F(WindowsSave, ADiskWithoutRoomForASecondFileFailsTheSave)
{
    const auto disk = testDisk(L"one-file");
    if (!disk)
        GTEST_SKIP() << "needs the one-file disk of SKRIVIA_TEST_DISKS";
    const fs::path path = *disk / "dokument.txt";
    writeRaw(path, oldBytes);
    const FileId old = fileIdOf(path);
    const std::string saved = saveError(path, newBytes);
    const std::string created = saveError(*disk / "ny.txt", newBytes);
    const std::string bytes = readRaw(path);
    const FileId now = fileIdOf(path);
    const Names names = namesIn(*disk);
    fs::remove(path);

    EXPECT_EQ(saved, "Stream write error");
    EXPECT_EQ(bytes, oldBytes);
    EXPECT_EQ(now, old);
    EXPECT_EQ(created, cannotCreate(*disk / "ny.txt"));
    EXPECT_EQ(names, Names{L"dokument.txt"});
}

} // namespace
} // namespace skrivia::text
