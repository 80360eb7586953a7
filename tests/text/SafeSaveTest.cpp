// Saving: the old file is replaced only once the new bytes are on disk, it keeps its name,
// links and permissions, and a failed save leaves it exactly as it was.
#include "text/TextFile.h"

#include "PosixTestFiles.h"
#include "TestFiles.h"
#include "text/Error.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include <sys/file.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

namespace skrivia::text {
namespace {

using namespace skrivia::text::testing;

const std::string oldBytes = "gammal text\r\nrad tv\xe5\r\n";
const std::string newBytes = std::string("ny text\r\n\0\xff\x80 slut", 17);

std::string cannotCreate(const fs::path& path)
{
    return "Cannot create file " + path.native();
}

// Sets the umask for one test and puts the old one back.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }

private:
    mode_t previous_;
};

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
        const ino_t oldInode = statOf(path).st_ino;
        writeTextFile(path, c.after);
        EXPECT_EQ(readRaw(path), c.after);
        // A new inode shows the file was replaced, not rewritten where it lay.
        EXPECT_NE(statOf(path).st_ino, oldInode);
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"dokument.txt"});
    }
}

TEST_F(SafeSave, CreatesAMissingFileUnderExactlyThatName)
{
    const struct {
        mode_t umask;
        mode_t mode;
    } cases[] = {{022, 0644}, {027, 0640}, {0, 0666}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "umask " << std::oct << c.umask);
        fs::remove(dir / "ny");
        {
            ScopedUmask umask(c.umask);
            writeTextFile(dir / "ny", newBytes);
        }
        EXPECT_EQ(readRaw(dir / "ny"), newBytes);
        EXPECT_EQ(statOf(dir / "ny").st_mode & 07777, c.mode);
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"ny"});
    }
}

TEST_F(SafeSave, KeepsPermissionBits)
{
    for (const mode_t mode : {0640, 0600, 0755, 0604, 02750}) {
        SCOPED_TRACE(::testing::Message() << std::oct << mode);
        const fs::path path = dir / "file";
        writeRaw(path, oldBytes);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        writeTextFile(path, newBytes);
        EXPECT_EQ(statOf(path).st_mode & 07777, mode);
        EXPECT_EQ(readRaw(path), newBytes);
    }
}

TEST_F(SafeSave, KeepsOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    const fs::path path = dir / "file";
    writeRaw(path, oldBytes);
    ASSERT_EQ(::chown(path.c_str(), 1234, 5678), 0);
    ASSERT_EQ(::chmod(path.c_str(), 04644), 0); // the chown must not cost the set-user-ID bit
    writeTextFile(path, newBytes);
    const struct stat st = statOf(path);
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 5678u);
    EXPECT_EQ(st.st_mode & 07777, 04644u);
}

TEST_F(SafeSave, AFileNamedToTheLimitIsStillReplaced)
{
    // 127 two-byte characters and one byte: 255 bytes, the longest name a folder takes, so
    // the temporary name must be shortened.
    std::string name;
    for (int i = 0; i < 127; ++i)
        name += "\xc3\xa5";
    name += "a";
    const fs::path path = dir / name;
    writeRaw(path, oldBytes);
    const ino_t oldInode = statOf(path).st_ino;
    writeTextFile(path, newBytes);
    EXPECT_EQ(readRaw(path), newBytes);
    EXPECT_NE(statOf(path).st_ino, oldInode);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{name});
}

TEST_F(SafeSave, ASymbolicLinkStaysALinkAndItsTargetIsReplaced)
{
    fs::create_directories(dir / "links");
    fs::create_directories(dir / "files");
    const fs::path target = dir / "files" / "target.txt";
    const struct {
        const char* name;
        fs::path link;
        fs::path pointsTo;
    } cases[] = {
        {"absolute", dir / "links" / "absolute", target},
        {"relative", dir / "links" / "relative", "../files/target.txt"},
        {"link to a link", dir / "links" / "chain", "absolute"},
    };
    for (const auto& c : cases)
        fs::create_symlink(c.pointsTo, c.link);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeRaw(target, oldBytes);
        writeTextFile(c.link, newBytes + c.name);
        EXPECT_EQ(readRaw(target), newBytes + c.name);
        EXPECT_TRUE(S_ISLNK(lstatOf(c.link).st_mode));
        EXPECT_EQ(fs::read_symlink(c.link), c.pointsTo);
        EXPECT_EQ(namesIn(dir / "files"), std::set<std::string>{"target.txt"});
        EXPECT_EQ(namesIn(dir / "links"), (std::set<std::string>{"absolute", "relative", "chain"}));
    }
}

TEST_F(SafeSave, ADanglingLinkIsWrittenThrough)
{
    const fs::path link = dir / "link";
    fs::create_symlink("not yet.txt", link);
    writeTextFile(link, newBytes);
    EXPECT_TRUE(S_ISLNK(lstatOf(link).st_mode));
    EXPECT_EQ(readRaw(dir / "not yet.txt"), newBytes);
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"link", "not yet.txt"}));
}

TEST_F(SafeSave, HardLinkedNamesStillShareTheFile)
{
    const fs::path first = dir / "first";
    const fs::path second = dir / "second";
    writeRaw(first, oldBytes);
    fs::create_hard_link(first, second);
    const ino_t inode = statOf(first).st_ino;
    writeTextFile(second, newBytes);
    EXPECT_EQ(statOf(first).st_ino, inode);
    EXPECT_EQ(statOf(second).st_ino, inode);
    EXPECT_EQ(readRaw(first), newBytes);
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"first", "second"}));
}

TEST_F(SafeSave, NamesTheFileItCannotCreate)
{
    fs::create_directory(dir / "folder");
    writeRaw(dir / "plain", oldBytes);
    const fs::path cases[] = {
        dir / "folder",
        dir / "no such folder" / "file.txt",
        dir / "plain" / "file.txt",
        dir / "no such folder" / "100%s \xff <b>.txt",
    };
    for (const fs::path& path : cases)
        EXPECT_EQ(saveError(path, newBytes), cannotCreate(path));
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"folder", "plain"}));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
    EXPECT_EQ(readRaw(dir / "plain"), oldBytes);
}

TEST_F(SafeSave, ALockedFileIsLeftAlone)
{
    const fs::path path = dir / "locked";
    for (const int lock : {LOCK_SH, LOCK_EX}) {
        SCOPED_TRACE(lock == LOCK_SH ? "shared lock held" : "exclusive lock held");
        writeRaw(path, oldBytes);
        Fd other(::open(path.c_str(), O_RDONLY));
        ASSERT_EQ(::flock(other.get(), lock), 0);
        EXPECT_EQ(saveError(path, newBytes), cannotCreate(path));
        EXPECT_EQ(readRaw(path), oldBytes);
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"locked"});
    }
}

TEST_F(SafeSave, AFullDiskLeavesTheOldFile)
{
    TmpfsMount disk(dir / "disk", "size=64k");
    if (!disk.ok())
        GTEST_SKIP() << "needs root and tmpfs";
    const fs::path path = disk.path() / "dokument.txt";
    writeRaw(path, oldBytes);
    EXPECT_EQ(saveError(path, randomBytes(1 << 20, 4)), "Stream write error");
    EXPECT_EQ(readRaw(path), oldBytes);
    EXPECT_EQ(namesIn(disk.path()), std::set<std::string>{"dokument.txt"});
}

// Fills the disk with one file until no more than `left` bytes of room remain on it.
void fillLeaving(const fs::path& filler, std::size_t left)
{
    struct statvfs disk {};
    ASSERT_EQ(::statvfs(filler.parent_path().c_str(), &disk), 0);
    const std::size_t room = std::size_t(disk.f_bavail) * disk.f_frsize;
    ASSERT_GE(room, left);
    Fd fd(::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
    const std::string block(4096, 'f');
    for (std::size_t put = 0; put < room - left;) {
        const ssize_t wrote = ::write(fd.get(), block.data(), std::min(block.size(), room - left - put));
        if (wrote <= 0)
            break;
        put += std::size_t(wrote);
    }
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
        TmpfsMount disk(dir / "disk", "size=128k");
        if (!disk.ok())
            GTEST_SKIP() << "needs root and tmpfs";
        writeRaw(disk.path() / "first", old8k);
        fs::create_hard_link(disk.path() / "first", disk.path() / "second");
        fillLeaving(disk.path() / "filler", c.left);
        const std::string text = randomBytes(c.newSize, 8);

        EXPECT_EQ(saveError(disk.path() / "second", text),
                  c.fits ? "(no error)" : "Stream write error");
        EXPECT_EQ(readRaw(disk.path() / "first"), c.fits ? text : old8k);
        EXPECT_EQ(statOf(disk.path() / "first").st_ino, statOf(disk.path() / "second").st_ino);
        EXPECT_EQ(namesIn(disk.path()), (std::set<std::string>{"filler", "first", "second"}));
    }
}

// With no room beside the file for a second copy, of its bytes or as a new file, the save
// fails and the old file is left whole: writing it in place would gamble it on the room left.
TEST_F(SafeSave, ADiskWithoutRoomForASecondCopyFailsTheSave)
{
    const std::string old8k = randomBytes(8 * 1024, 9);
    const struct {
        const char* name;
        const char* options;
        bool fillBytes;
    } cases[] = {
        {"no file left to make", "nr_inodes=2", false}, // the folder and the old file
        {"neither bytes nor files left", "size=64k,nr_inodes=4", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TmpfsMount disk(dir / "disk", c.options);
        if (!disk.ok())
            GTEST_SKIP() << "needs root and tmpfs";
        const fs::path path = disk.path() / "old.txt";
        writeRaw(path, old8k);
        std::set<std::string> names{"old.txt"};
        if (c.fillBytes) {
            fillLeaving(disk.path() / "filler", 0);
            writeRaw(disk.path() / "last", ""); // the last free file
            names.insert({"filler", "last"});
        }
        const ino_t inode = statOf(path).st_ino;

        EXPECT_EQ(saveError(path, randomBytes(32 * 1024, 10)), "Stream write error");
        EXPECT_EQ(readRaw(path), old8k);
        EXPECT_EQ(statOf(path).st_ino, inode);
        EXPECT_EQ(namesIn(disk.path()), names);
        EXPECT_EQ(saveError(disk.path() / "ny.txt", newBytes), cannotCreate(disk.path() / "ny.txt"));
    }
}

TEST_F(SafeSave, AReadOnlyDiskIsNotWritten)
{
    TmpfsMount disk(dir / "disk", "size=64k");
    if (!disk.ok())
        GTEST_SKIP() << "needs root and tmpfs";
    const fs::path existing = disk.path() / "dokument.txt";
    writeRaw(existing, oldBytes);
    ASSERT_TRUE(disk.makeReadOnly());
    for (const fs::path& path : {existing, disk.path() / "ny.txt"})
        EXPECT_EQ(saveError(path, newBytes), cannotCreate(path));
    EXPECT_EQ(readRaw(existing), oldBytes);
    EXPECT_EQ(namesIn(disk.path()), std::set<std::string>{"dokument.txt"});
}

// Permission bits as a plain user meets them. A file that may not be written is left alone
// even where the folder would let a rename replace it; a file that may be written in a folder
// that takes no new file is written in place.
TEST_F(SafeSave, HonoursPermissionBits)
{
    const struct {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;
        const char* saved;
        bool cannotCreate;
    } cases[] = {
        {"read-only file, writable folder", 0755, 0444, "file", true},
        {"writable file, read-only folder", 0555, 0644, "file", false},
        {"new file, read-only folder", 0555, 0644, "ny", true},
    };
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir / std::to_string(++number);
        fs::create_directory(folder);
        const fs::path file = folder / "file";
        writeRaw(file, oldBytes);
        ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(folder.c_str(), plainUser(), plainUser()), 0);
            ASSERT_EQ(::chown(file.c_str(), plainUser(), plainUser()), 0);
        }
        const ino_t inode = statOf(file).st_ino;
        const fs::path saved = folder / c.saved;

        const std::string error = asPlainUser([&] { return saveError(saved, newBytes); });

        EXPECT_EQ(error, c.cannotCreate ? cannotCreate(saved) : "(no error)");
        EXPECT_EQ(readRaw(file), c.cannotCreate ? oldBytes : newBytes);
        EXPECT_EQ(statOf(file).st_ino, inode);
        EXPECT_EQ(statOf(file).st_mode & 07777, c.fileMode);
        EXPECT_EQ(namesIn(folder), std::set<std::string>{"file"});
        ::chmod(folder.c_str(), 0755); // so that the folder can be cleared away
    }
}

// A file with another mounted over it cannot be renamed over; writing it is the only way.
TEST_F(SafeSave, AMountedOverFileIsWrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    const fs::path covered = dir / "covered";
    const fs::path shown = dir / "shown";
    writeRaw(covered, oldBytes);
    writeRaw(shown, "beneath");
    if (::mount(covered.c_str(), shown.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "bind mount refused";
    const std::string error = saveError(shown, newBytes);
    const std::set<std::string> names = namesIn(dir.path());
    ::umount(shown.c_str());
    EXPECT_EQ(error, "(no error)");
    EXPECT_EQ(readRaw(covered), newBytes);
    EXPECT_EQ(readRaw(shown), "beneath");
    EXPECT_EQ(names, (std::set<std::string>{"covered", "shown"}));
}

TEST_F(SafeSave, ADeviceIsWrittenNotReplaced)
{
    const struct {
        const char* device;
        const char* error;
    } cases[] = {{"/dev/full", "Stream write error"}, {"/dev/null", "(no error)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        EXPECT_EQ(saveError(c.device, newBytes), c.error);
        EXPECT_TRUE(S_ISCHR(lstatOf(c.device).st_mode));
    }
}

TEST_F(SafeSave, AFifoIsWrittenWhenSomeoneReads)
{
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // With no reader the open cannot wait for one.
    EXPECT_EQ(saveError(fifo, newBytes), cannotCreate(fifo));

    Fd reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
    ASSERT_GE(reader.get(), 0);
    writeTextFile(fifo, newBytes); // fits in the pipe's buffer, so no wait for the reader
    std::string arrived(newBytes.size() + 1, '\0');
    const ssize_t got = ::read(reader.get(), arrived.data(), arrived.size());
    ASSERT_GE(got, 0);
    arrived.resize(static_cast<std::size_t>(got));
    EXPECT_EQ(arrived, newBytes);
    EXPECT_TRUE(S_ISFIFO(lstatOf(fifo).st_mode));
}

// Puts the default action back for one test: a SIGPIPE that got through would end the run.
class DefaultBrokenPipe {
public:
    DefaultBrokenPipe() : previous_(std::signal(SIGPIPE, SIG_DFL)) {}
    ~DefaultBrokenPipe() { std::signal(SIGPIPE, previous_); }

private:
    void (*previous_)(int);
};

TEST_F(SafeSave, AFifoWhoseReaderLeavesFailsTheSaveAndNothingElse)
{
    const DefaultBrokenPipe defaultAction;
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Fd reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
    ASSERT_GE(reader.get(), 0);
    ASSERT_EQ(::fcntl(reader.get(), F_SETFL, 0), 0);
    // A writer of our own, which never writes, so that the reader waits for the save's bytes
    // instead of finding no writer and leaving at once.
    const Fd idleWriter(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
    ASSERT_GE(idleWriter.get(), 0);
    // The reader leaves once the save has begun to write, while more than a pipe's buffer is
    // still to come.
    std::thread leaving([&reader] {
        char first;
        [[maybe_unused]] const ssize_t got = ::read(reader.get(), &first, 1);
        reader.close();
    });
    const std::string error = saveError(fifo, randomBytes(1 << 20, 6));
    leaving.join();
    EXPECT_EQ(error, "Stream write error");
}

TEST_F(SafeSave, LeavesNoDescriptorOpen)
{
    const int before = openDescriptorCount();
    if (before < 0)
        GTEST_SKIP() << "no /proc/self/fd";
    fs::create_directory(dir / "folder");
    writeRaw(dir / "first", oldBytes);
    fs::create_hard_link(dir / "first", dir / "second");

    writeTextFile(dir / "new", newBytes);
    writeTextFile(dir / "new", newBytes);
    writeTextFile(dir / "second", newBytes);
    saveError(dir / "folder", newBytes);
    saveError("/dev/full", newBytes);
    EXPECT_EQ(openDescriptorCount(), before);

    // Our exclusive lock went with the descriptor.
    Fd other(::open((dir / "new").c_str(), O_RDONLY));
    EXPECT_EQ(::flock(other.get(), LOCK_SH | LOCK_NB), 0);
}

} // namespace
} // namespace skrivia::text
