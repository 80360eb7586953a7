// Saving what only POSIX has: the umask and permission bits, owner and group, a read-only
// disk, a mount point, devices and FIFOs.
#include "text/TextFile.h"

#include "PosixTestFiles.h"
#include "TestFiles.h"
#include "text/Error.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include <sys/mount.h>

namespace skrivia::text {
namespace {

using namespace skrivia::text::testing;

// Sets the umask for one test and puts the old one back.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }

private:
    mode_t previous_;
};

class PosixSave : public ::testing::Test {
protected:
    TempDir dir;
};

// A new file gets the mode that the umask leaves of 0666, as any program's would.
TEST_F(PosixSave, ANewFileTakesTheModeTheUmaskLeaves)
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

TEST_F(PosixSave, KeepsPermissionBits)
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

TEST_F(PosixSave, KeepsOwnerAndGroup)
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

// Neither bytes nor files left beside the old one: the new file cannot be made, and the save
// fails rather than write the old one in place.
TEST_F(PosixSave, ADiskWithNeitherBytesNorFilesLeftFailsTheSave)
{
    TmpfsMount disk(dir / "disk", "size=64k,nr_inodes=4");
    if (!disk.ok())
        GTEST_SKIP() << "needs root and tmpfs";
    const fs::path path = disk.path() / "old.txt";
    const std::string old8k = randomBytes(8 * 1024, 9);
    writeRaw(path, old8k);
    fillLeaving(disk.path() / "filler", 0);
    writeRaw(disk.path() / "last", ""); // the last free file
    const ino_t inode = statOf(path).st_ino;

    EXPECT_EQ(saveError(path, randomBytes(32 * 1024, 10)), "Stream write error");
    EXPECT_EQ(readRaw(path), old8k);
    EXPECT_EQ(statOf(path).st_ino, inode);
    EXPECT_EQ(namesIn(disk.path()), (std::set<std::string>{"filler", "last", "old.txt"}));
    EXPECT_EQ(saveError(disk.path() / "ny.txt", newBytes), cannotCreate(disk.path() / "ny.txt"));
}

TEST_F(PosixSave, AReadOnlyDiskIsNotWritten)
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
TEST_F(PosixSave, HonoursPermissionBits)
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
TEST_F(PosixSave, AMountedOverFileIsWrittenInPlace)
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

TEST_F(PosixSave, ADeviceIsWrittenNotReplaced)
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

TEST_F(PosixSave, AFifoIsWrittenWhenSomeoneReads)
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

TEST_F(PosixSave, AFifoWhoseReaderLeavesFailsTheSaveAndNothingElse)
{
    // A SIGPIPE that got through would end the run.
    const ScopedSignalAction defaultAction(SIGPIPE, SIG_DFL);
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

} // namespace
} // namespace skrivia::text
