// A save must not change who may read the file: the new file takes the old one's owner, group,
// mode, access control list and extended attributes, and where it cannot take them all the
// old file is written in place instead of replaced.
#include "text/TextFile.h"

#include "PosixTestFiles.h"
#include "TestFiles.h"
#include "text/Error.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include <sys/xattr.h>

namespace skrivia::text {
namespace {

using namespace skrivia::text::testing;

const std::string oldBytes = "gammal text\r\n";
const std::string newBytes = "ny text\r\nmed en rad till\r\n";

std::optional<std::string> attribute(const fs::path& path, const char* name)
{
    std::string value(4096, '\0');
    const ssize_t got = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (got < 0)
        return std::nullopt;
    value.resize(std::size_t(got));
    return value;
}

bool setAttribute(const fs::path& path, const char* name, const std::string& value)
{
    return ::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

// An access control list in the kernel's attribute form: the owner, one named user, the owning
// group, the mask and the others, in the order the kernel keeps them.
std::string accessControlList(std::uint32_t namedUser)
{
    std::string acl;
    const auto put32 = [&acl](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            acl.push_back(char((v >> (8 * i)) & 0xFF));
    };
    const auto entry = [&](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
        acl.push_back(char(tag & 0xFF));
        acl.push_back(char(tag >> 8));
        acl.push_back(char(perm & 0xFF));
        acl.push_back(char(perm >> 8));
        put32(id);
    };
    constexpr std::uint32_t noId = 0xFFFFFFFF;
    put32(2); // the version
    entry(0x01, 6, noId);      // owner: rw
    entry(0x02, 4, namedUser); // a named user: r
    entry(0x04, 4, noId);      // owning group: r
    entry(0x10, 4, noId);      // mask: r
    entry(0x20, 0, noId);      // others: nothing
    return acl;
}

constexpr const char* aclName = "system.posix_acl_access";

class SaveMetadata : public ::testing::Test {
protected:
    TempDir dir;
};

// The case of a team's shared folder: a user saves a file of a colleague's that their common
// group may write. No new file of theirs can have the colleague as owner, so the file is written
// where it lies and keeps its owner, group and mode; a file of their own keeps a group of
// theirs and is replaced as usual.
TEST_F(SaveMetadata, AFileKeepsItsOwnerAndGroupWhoeverSavesIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make files of other users";
    const Account saver{1000, 1000, {1000, 1002}};
    const struct {
        const char* name;
        uid_t owner;
        gid_t group;
        mode_t mode;
        bool replaced;
    } cases[] = {
        {"a colleague's file, the common group may write", 1001, 1002, 0660, false},
        {"the saver's own file, another group of theirs", 1000, 1002, 0640, true},
        {"the saver's own file, a group they are not in", 1000, 1003, 0640, false},
    };
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / "delad.txt";
        writeRaw(path, oldBytes);
        ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        const ino_t inode = statOf(path).st_ino;

        EXPECT_EQ(asAccount(saver, [&] { return saveError(path, newBytes); }), "(no error)");

        const struct stat st = statOf(path);
        EXPECT_EQ(readRaw(path), newBytes);
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_gid, c.group);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(st.st_ino != inode, c.replaced);
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"delad.txt"});
        fs::remove(path);
    }
}

TEST_F(SaveMetadata, AccessControlListAndAttributesGoWithTheNewFile)
{
    const fs::path path = dir / "fil.txt";
    writeRaw(path, oldBytes);
    if (!setAttribute(path, "user.skrivia.note", "behåll mig"))
        GTEST_SKIP() << "no user attributes on this file system";
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(setAttribute(path, aclName, accessControlList(4321)));
    const auto acl = attribute(path, aclName);
    const mode_t mode = statOf(path).st_mode & 07777;
    const ino_t inode = statOf(path).st_ino;

    writeTextFile(path, newBytes);

    EXPECT_EQ(readRaw(path), newBytes);
    EXPECT_NE(statOf(path).st_ino, inode);
    EXPECT_EQ(attribute(path, "user.skrivia.note"), std::optional<std::string>("behåll mig"));
    EXPECT_EQ(attribute(path, aclName), acl);
    EXPECT_EQ(statOf(path).st_mode & 07777, mode);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"fil.txt"});
}

// A folder's default list is given to every new file in it, the temporary one too; a file that
// had no list of its own must not come out of a save with one.
TEST_F(SaveMetadata, AFolderDefaultListIsNotAddedToAFileThatHadNone)
{
    const fs::path folder = dir / "mapp";
    fs::create_directory(folder);
    const fs::path path = folder / "fil.txt";
    writeRaw(path, oldBytes);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    if (!setAttribute(folder, "system.posix_acl_default", accessControlList(4321)))
        GTEST_SKIP() << "no access control lists on this file system";
    ASSERT_FALSE(attribute(path, aclName));

    writeTextFile(path, newBytes);

    EXPECT_EQ(readRaw(path), newBytes);
    EXPECT_FALSE(attribute(path, aclName));
    EXPECT_EQ(statOf(path).st_mode & 07777, 0644u);
}

// A file its owner may write but not read: its attributes cannot be read either, so no new
// file could carry them, and the save writes the old file in place with them untouched.
TEST_F(SaveMetadata, AttributesThatCannotBeCarriedKeepTheFileInPlace)
{
    const fs::path path = dir / "fil.txt";
    writeRaw(path, oldBytes);
    if (!setAttribute(path, "user.skrivia.note", "behåll mig"))
        GTEST_SKIP() << "no user attributes on this file system";
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), plainUser(), plainUser()), 0);
    }
    const ino_t inode = statOf(path).st_ino;

    EXPECT_EQ(asPlainUser([&] { return saveError(path, newBytes); }), "(no error)");

    EXPECT_EQ(readRaw(path), newBytes);
    EXPECT_EQ(statOf(path).st_ino, inode);
    EXPECT_EQ(statOf(path).st_mode & 07777, 0200u);
    EXPECT_EQ(attribute(path, "user.skrivia.note"), std::optional<std::string>("behåll mig"));
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"fil.txt"});
}

} // namespace
} // namespace skrivia::text
