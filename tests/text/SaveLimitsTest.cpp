// Saving where the system sets a limit: a FIFO or terminal that takes nothing ends the save
// after the idle limit instead of hanging it, a limit on the size of a file (RLIMIT_FSIZE)
// fails the save with the old file whole instead of killing the program halfway through it,
// and a failed save leaves nothing that it made, through a link that points nowhere or not.
#include "text/TextFile.h"

#include "PosixTestFiles.h"
#include "TestFiles.h"
#include "text/Error.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace skrivia::text {
namespace {

using namespace skrivia::text::testing;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::size_t KiB = 1024;
constexpr std::size_t MiB = 1024 * KiB;

// What a save with this idle limit said: its error's message, or "(no error)".
std::string saveErrorWithin(const fs::path& path, std::string_view bytes,
                            std::chrono::milliseconds idleLimit)
{
    try {
        writeTextFile(path, bytes, idleLimit);
    } catch (const Error& error) {
        return error.what();
    }
    return "(no error)";
}

// Runs fn in a child process that may write no file beyond `limit` bytes, and returns what it
// returns; a signal that ends the child is named instead, as SIGXFSZ ends a program whose
// save goes beyond the limit while the signal takes its default action.
std::string withFileSizeLimit(rlim_t limit, const std::function<std::string()>& fn)
{
    return inChildProcess(
        [limit] {
            const rlimit lowered{limit, limit};
            return ::signal(SIGXFSZ, SIG_DFL) != SIG_ERR && ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
        },
        "(could not set the limit)", fn);
}

class SaveLimits : public ::testing::Test {
protected:
    TempDir dir;
};

// ---- a target that takes nothing --------------------------------------------------------

// The reader holds the FIFO open and never reads: once the pipe's buffer is full, nothing more
// goes in. The save ends after the idle limit, the text it was given as it was.
TEST_F(SaveLimits, AFifoWhoseReaderReadsNothingEndsTheSaveAfterTheIdleLimit)
{
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Fd reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
    ASSERT_GE(reader.get(), 0);
    const std::string text = randomBytes(MiB, 21);
    const std::string before = text;

    const auto start = Clock::now();
    const std::string error = saveErrorWithin(fifo, text, 300ms);
    const auto took = Clock::now() - start;

    EXPECT_EQ(error, "Stream write error");
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 5s);
    EXPECT_EQ(text, before);
    EXPECT_TRUE(S_ISFIFO(lstatOf(fifo).st_mode));
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"fifo"});
}

// The limit is on each wait, not on the whole save: a reader that takes the text slowly, with
// pauses shorter than the limit that add up to more than it, gets every byte.
TEST_F(SaveLimits, AFifoThatIsReadSlowlyGetsTheWholeText)
{
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Fd reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
    ASSERT_GE(reader.get(), 0);
    const std::string text = randomBytes(512 * KiB, 22);
    std::string arrived;
    std::thread slow([&] {
        char buffer[64 * KiB];
        for (;;) {
            pollfd source{reader.get(), POLLIN, 0};
            if (::poll(&source, 1, 5000) <= 0)
                break;
            const ssize_t got = ::read(reader.get(), buffer, sizeof buffer);
            if (got < 0 && errno == EAGAIN)
                continue;
            if (got <= 0)
                break;
            arrived.append(buffer, static_cast<std::size_t>(got));
            std::this_thread::sleep_for(100ms);
        }
    });

    const auto start = Clock::now();
    const std::string error = saveErrorWithin(fifo, text, 300ms);
    const auto took = Clock::now() - start;
    slow.join();

    EXPECT_EQ(error, "(no error)");
    EXPECT_GT(took, 300ms);
    EXPECT_EQ(arrived.size(), text.size());
    EXPECT_TRUE(arrived == text);
}

// A character device that takes nothing: the far end of a terminal that no one reads. Its
// buffer fills and the save ends after the idle limit.
TEST_F(SaveLimits, ATerminalThatNoOneReadsEndsTheSaveAfterTheIdleLimit)
{
    const Fd master(::posix_openpt(O_RDWR | O_NOCTTY));
    if (master.get() < 0 || ::grantpt(master.get()) != 0 || ::unlockpt(master.get()) != 0)
        GTEST_SKIP() << "no pseudo-terminal";
    const char* name = ::ptsname(master.get());
    ASSERT_NE(name, nullptr);
    const fs::path terminal = name;

    const auto start = Clock::now();
    const std::string error = saveErrorWithin(terminal, randomBytes(MiB, 23), 300ms);
    const auto took = Clock::now() - start;

    EXPECT_EQ(error, "Stream write error");
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 5s);
    EXPECT_TRUE(S_ISCHR(lstatOf(terminal).st_mode));
}

// ---- a limit on the size of a file -------------------------------------------------------

// 2 MiB over 3 MiB under a 1 MiB limit. A hard-linked file is written in place, and its
// reservation sees the limit before a byte of it is touched; a file with one name is written
// through a new file beside it, which the failed write takes away again.
TEST_F(SaveLimits, AFileSizeLimitFailsTheSaveAndKeepsTheOldFile)
{
    const std::string old3m = randomBytes(3 * MiB, 24);
    const struct {
        const char* name;
        bool hardLinked;
    } cases[] = {{"a file with one name", false}, {"a hard-linked file", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir / (c.hardLinked ? "linked" : "single");
        fs::create_directory(folder);
        const fs::path first = folder / "first";
        const fs::path second = folder / "second";
        writeRaw(first, old3m);
        std::set<std::string> names{"first"};
        if (c.hardLinked) {
            fs::create_hard_link(first, second);
            names.insert("second");
        }
        const ino_t inode = statOf(first).st_ino;

        const std::string error =
            withFileSizeLimit(MiB, [&] { return saveError(first, randomBytes(2 * MiB, 25)); });

        EXPECT_EQ(error, "Stream write error");
        EXPECT_TRUE(readRaw(first) == old3m);
        if (c.hardLinked) {
            EXPECT_TRUE(readRaw(second) == old3m);
            EXPECT_EQ(statOf(second).st_ino, inode);
        }
        EXPECT_EQ(statOf(first).st_ino, inode);
        EXPECT_EQ(namesIn(folder), names);
    }
}

// The limit is on the size the save would give the file: a text within it is saved, however
// large the old file was.
TEST_F(SaveLimits, ATextWithinTheFileSizeLimitIsSaved)
{
    const std::string old3m = randomBytes(3 * MiB, 26);
    const std::string text = randomBytes(512 * KiB, 27);
    for (const bool hardLinked : {false, true}) {
        SCOPED_TRACE(hardLinked ? "a hard-linked file" : "a file with one name");
        const fs::path first = dir / "first";
        fs::remove(dir / "second");
        writeRaw(first, old3m);
        if (hardLinked)
            fs::create_hard_link(first, dir / "second");

        EXPECT_EQ(withFileSizeLimit(MiB, [&] { return saveError(first, text); }), "(no error)");
        EXPECT_TRUE(readRaw(first) == text);
        if (hardLinked) {
            EXPECT_TRUE(readRaw(dir / "second") == text);
        }
    }
}

TEST_F(SaveLimits, ANewFileBeyondTheFileSizeLimitLeavesNothing)
{
    const std::string error = withFileSizeLimit(
        MiB, [&] { return saveError(dir / "new.txt", randomBytes(2 * MiB, 28)); });
    EXPECT_EQ(error, "Stream write error");
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// The save takes back the signal that it raised, and leaves the signal's action and the
// thread's signal mask as they were.
TEST_F(SaveLimits, TheSaveLeavesTheFileSizeSignalAsItWas)
{
    writeRaw(dir / "first", randomBytes(3 * MiB, 29));
    const std::string report = withFileSizeLimit(MiB, [&] {
        std::string result = saveError(dir / "first", randomBytes(2 * MiB, 30));
        sigset_t pending;
        sigset_t mask;
        ::sigpending(&pending);
        ::pthread_sigmask(SIG_SETMASK, nullptr, &mask);
        struct sigaction action {};
        ::sigaction(SIGXFSZ, nullptr, &action);
        result += sigismember(&pending, SIGXFSZ) == 1 ? "; pending" : "; not pending";
        result += sigismember(&mask, SIGXFSZ) == 1 ? "; blocked" : "; not blocked";
        result += action.sa_handler == SIG_DFL ? "; default action" : "; another action";
        return result;
    });
    EXPECT_EQ(report, "Stream write error; not pending; not blocked; default action");
}

// ---- nothing left behind -----------------------------------------------------------------

// A link that points nowhere is written through: the file it names is made. When the save
// then fails, that file goes again, and the links are as they were.
TEST_F(SaveLimits, AFailedSaveThroughADanglingLinkLeavesOnlyTheLinks)
{
    fs::create_directory(dir / "files");
    fs::create_symlink("files/new.txt", dir / "relative");
    fs::create_symlink(dir / "files" / "new.txt", dir / "absolute");
    fs::create_symlink("relative", dir / "chain");
    const std::set<std::string> names{"absolute", "chain", "files", "relative"};
    for (const char* link : {"relative", "absolute", "chain"}) {
        SCOPED_TRACE(link);
        const std::string error =
            withFileSizeLimit(MiB, [&] { return saveError(dir / link, randomBytes(2 * MiB, 31)); });
        EXPECT_EQ(error, "Stream write error");
        EXPECT_EQ(namesIn(dir.path()), names);
        EXPECT_TRUE(fs::is_empty(dir / "files"));
        EXPECT_EQ(fs::read_symlink(dir / "relative"), "files/new.txt");
        EXPECT_EQ(fs::read_symlink(dir / "chain"), "relative");
    }
}

TEST_F(SaveLimits, ASaveThroughAChainOfDanglingLinksMakesTheFileAtItsEnd)
{
    fs::create_directories(dir / "links");
    fs::create_directories(dir / "files");
    fs::create_symlink("../files/new.txt", dir / "links" / "last");
    fs::create_symlink("last", dir / "links" / "first");
    const std::string text = randomBytes(64 * KiB, 32);
    writeTextFile(dir / "links" / "first", text);
    EXPECT_EQ(readRaw(dir / "files" / "new.txt"), text);
    EXPECT_EQ(fs::read_symlink(dir / "links" / "first"), "last");
    EXPECT_EQ(fs::read_symlink(dir / "links" / "last"), "../files/new.txt");
    EXPECT_EQ(namesIn(dir / "links"), (std::set<std::string>{"first", "last"}));
    EXPECT_EQ(namesIn(dir / "files"), std::set<std::string>{"new.txt"});
}

// A dangling link into a folder that is not there makes nothing and names the link.
TEST_F(SaveLimits, ADanglingLinkIntoAMissingFolderMakesNothing)
{
    fs::create_symlink("no such folder/new.txt", dir / "link");
    EXPECT_EQ(saveError(dir / "link", "text"), "Cannot create file " + (dir / "link").native());
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"link"});
}

// The same on a disk without room for the text: a 4 MiB tmpfs and 5 MiB of text.
TEST_F(SaveLimits, AFailedSaveOnAFullDiskLeavesNothingItMade)
{
    TmpfsMount disk(dir / "disk", "size=4m");
    if (!disk.ok())
        GTEST_SKIP() << "needs root and tmpfs";
    fs::create_symlink(disk.path() / "new.txt", dir / "link");
    const std::string text = randomBytes(5 * MiB, 33);
    EXPECT_EQ(saveError(dir / "link", text), "Stream write error");
    EXPECT_EQ(saveError(disk.path() / "plain.txt", text), "Stream write error");
    EXPECT_TRUE(fs::is_empty(disk.path()));
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"disk", "link"}));
    EXPECT_TRUE(S_ISLNK(lstatOf(dir / "link").st_mode));
}

// A save that fails writing a file that was there before leaves that file, under every name.
TEST_F(SaveLimits, AFailedSaveNeverRemovesAFileItDidNotMake)
{
    TmpfsMount disk(dir / "disk", "size=4m");
    if (!disk.ok())
        GTEST_SKIP() << "needs root and tmpfs";
    const std::string old = randomBytes(64 * KiB, 34);
    writeRaw(disk.path() / "old.txt", old);
    fs::create_hard_link(disk.path() / "old.txt", disk.path() / "other.txt");
    fs::create_symlink(disk.path() / "old.txt", dir / "link");
    const std::string text = randomBytes(5 * MiB, 35);
    for (const fs::path& path : {dir / "link", disk.path() / "old.txt"}) {
        SCOPED_TRACE(path.native());
        EXPECT_EQ(saveError(path, text), "Stream write error");
        EXPECT_EQ(readRaw(disk.path() / "old.txt"), old);
        EXPECT_EQ(namesIn(disk.path()), (std::set<std::string>{"old.txt", "other.txt"}));
    }
}

} // namespace
} // namespace skrivia::text
