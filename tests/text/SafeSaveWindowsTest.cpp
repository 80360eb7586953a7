// Saving what only Windows has: file attributes, the read-only attribute, and readers whose
// share mode lets a replace through or keeps it out.
#include "text/TextFile.h"

#include "TestFiles.h"
#include "WindowsTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <string>

namespace skrivia::text {
namespace {

using namespace skrivia::text::testing;

// Wine's ReplaceFileW first takes a name from GetTempFileNameW ("rf" and four hex digits,
// ".tmp") to move the old file to; where the old file cannot be moved it fails and leaves that
// empty file behind. Windows has no such step. Only under Wine are those names let pass.
Names withoutWineLeftovers(Names names)
{
    if (!runningUnderWine())
        return names;
    std::erase_if(names, [](const std::wstring& name) {
        // Wine's temporary names are "rf", one to four hex digits without leading zeros, ".tmp".
        if (name.size() < 7 || name.size() > 10 || !name.starts_with(L"rf") ||
            !name.ends_with(L".tmp"))
            return false;
        return std::all_of(name.begin() + 2, name.end() - 4,
                           [](wchar_t c) { return std::iswxdigit(c); });
    });
    return names;
}

class WindowsSave : public ::testing::Test {
protected:
    TempDir dir;
};

// A new file is a plain one: neither hidden nor system nor read-only.
TEST_F(WindowsSave, ANewFileHasNoSpecialAttributes)
{
    const fs::path path = dir / "ny.txt";
    writeTextFile(path, newBytes);
    EXPECT_EQ(readRaw(path), newBytes);
    EXPECT_EQ(attributesOf(path) &
                  (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY),
              0u);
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
    EXPECT_TRUE(nobodyHoldsIt(path));
    EXPECT_EQ(withoutWineLeftovers(namesIn(dir.path())), Names{L"l\u00e4ses.txt"});
}

} // namespace
} // namespace skrivia::text
