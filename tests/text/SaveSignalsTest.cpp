// A save is whole whatever ends the program meanwhile: SIGTERM, SIGHUP and SIGINT that arrive
// while it writes are acted on once it is done, as they would have been, so that neither a
// file half old and half new nor a temporary file beside it is left; and a folder that would
// keep every file made in it gets no temporary file at all.
#include "text/TextFile.h"

#include "text/EndingSignalsHeldPosix.h"
#include "PosixTestFiles.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace skrivia::text {
namespace {

using namespace skrivia::text::testing;
using platform::EndingSignalsHeld;

constexpr std::size_t MiB = 1024 * 1024;

// How a child process ended, and what it reported on its way: each report is written at
// once, so what was said before a signal ended the child is kept.
struct ChildEnd {
    std::string reports;
    int signal = 0; // 0 when the child exited
};

ChildEnd inChild(const std::function<void(const std::function<void(std::string_view)>&)>& fn)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {"(no pipe)", 0};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const auto report = [&](std::string_view text) {
            [[maybe_unused]] const ssize_t put = ::write(channel[1], text.data(), text.size());
        };
        fn(report);
        ::_exit(0);
    }
    ::close(channel[1]);
    ChildEnd end;
    char buffer[256];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        end.reports.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return {"(child failed)", 0};
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}

volatile std::sig_atomic_t handlerCalls = 0;
void countCall(int)
{
    handlerCalls = handlerCalls + 1;
}

// Each signal, under each action it may have: held back while the save runs, then acted on as
// it would have been, with the action as it was.
TEST(EndingSignalsHeld, ASignalWhileHeldIsActedOnAfterwardsAsItWouldHaveBeen)
{
    enum class Action { byDefault, ignored, handled };
    for (const int signal : EndingSignalsHeld::held) {
        for (const Action action : {Action::byDefault, Action::ignored, Action::handled}) {
            SCOPED_TRACE(std::string(::strsignal(signal)) + ", action " +
                         std::to_string(static_cast<int>(action)));
            const ChildEnd end = inChild([&](const auto& report) {
                ::signal(signal, action == Action::byDefault ? SIG_DFL
                                 : action == Action::ignored ? SIG_IGN
                                                             : &countCall);
                {
                    const EndingSignalsHeld held;
                    ::raise(signal);
                    report(handlerCalls == 0 ? "held;" : "handled while held;");
                }
                report(handlerCalls == 1 ? "handled once;" : "not handled;");
                struct sigaction now {};
                ::sigaction(signal, nullptr, &now);
                const bool same = action == Action::ignored ? now.sa_handler == SIG_IGN
                                                            : now.sa_handler == &countCall;
                report(same ? "action kept" : "action changed");
            });
            switch (action) {
            case Action::byDefault:
                EXPECT_EQ(end.reports, "held;");
                EXPECT_EQ(end.signal, signal);
                break;
            case Action::ignored:
                EXPECT_EQ(end.reports, "held;not handled;action kept");
                EXPECT_EQ(end.signal, 0);
                break;
            case Action::handled:
                EXPECT_EQ(end.reports, "held;handled once;action kept");
                EXPECT_EQ(end.signal, 0);
                break;
            }
        }
    }
}

// The largest file in the folder but target's own: the temporary file of a save, if any.
std::uintmax_t largestOtherFile(const fs::path& folder, const fs::path& target)
{
    std::uintmax_t largest = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path() != target)
            largest = std::max(largest, entry.file_size(error));
    }
    return largest;
}

// SIGTERM, as at a logout, once the save has written 4 MiB of 64: into the file where it lies
// for a file with a second name, into a temporary file beside it for a file with one. The
// program ends only once the save is done: both names hold the whole new text, and nothing
// else is left in the folder.
TEST(SaveUnderSignals, ATerminationDuringTheWriteEndsTheProgramOnlyOnceTheFileIsWhole)
{
    const std::string text = randomBytes(64 * MiB, 41);
    for (const bool hardLinked : {true, false}) {
        SCOPED_TRACE(hardLinked ? "written in place" : "written beside it");
        TempDir dir;
        const fs::path target = dir / "page.htm";
        writeRaw(target, "x");
        Names names{"page.htm"};
        if (hardLinked) {
            fs::create_hard_link(target, dir / "other.htm");
            names.insert("other.htm");
        }

        const ChildEnd end = inChild([&](const auto& report) {
            std::atomic<bool> saving = true;
            std::thread terminator([&] {
                const auto written = [&] {
                    std::error_code error;
                    return hardLinked ? fs::file_size(target, error)
                                      : largestOtherFile(dir.path(), target);
                };
                while (saving && written() < 4 * MiB)
                    std::this_thread::yield();
                if (!saving)
                    return report("the save outran the signal;");
                report("signalled;");
                ::kill(::getpid(), SIGTERM);
            });
            writeTextFile(target, text);
            saving = false;
            terminator.join();
            report("saved;");
        });

        if (end.reports.find("outran") != std::string::npos)
            GTEST_SKIP() << "the save was done before the signal could be sent";
        EXPECT_EQ(end.reports, "signalled;");
        EXPECT_EQ(end.signal, SIGTERM);
        EXPECT_TRUE(readRaw(target) == text);
        if (hardLinked) {
            EXPECT_TRUE(readRaw(dir / "other.htm") == text);
        }
        EXPECT_EQ(namesIn(dir.path()), names);
    }
}

// Marks a folder append-only for as long as the object lives: files may be made in it, but
// none removed or renamed. Only root may, on a file system that has the attribute.
class AppendOnlyFolder {
public:
    explicit AppendOnlyFolder(const fs::path& folder)
        : folder_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (folder_ < 0 || ::ioctl(folder_, FS_IOC_GETFLAGS, &flags_) != 0)
            return;
        int appendOnly = flags_ | FS_APPEND_FL;
        marked_ = ::ioctl(folder_, FS_IOC_SETFLAGS, &appendOnly) == 0;
    }
    AppendOnlyFolder(const AppendOnlyFolder&) = delete;
    AppendOnlyFolder& operator=(const AppendOnlyFolder&) = delete;
    ~AppendOnlyFolder()
    {
        if (marked_)
            ::ioctl(folder_, FS_IOC_SETFLAGS, &flags_);
        if (folder_ >= 0)
            ::close(folder_);
    }
    bool marked() const { return marked_; }

private:
    int folder_;
    int flags_ = 0;
    bool marked_ = false;
};

// A temporary file made there could never go again: the save writes in place instead, and
// the folder holds nothing but the saved file.
TEST(SaveUnderSignals, AnAppendOnlyFolderGetsNoTemporaryFile)
{
    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed ? "a file that was there" : "a new file");
        TempDir dir;
        const fs::path folder = dir / "kept";
        fs::create_directory(folder);
        if (existed)
            writeRaw(folder / "page.htm", oldBytes);
        Names names;
        {
            const AppendOnlyFolder appendOnly(folder);
            if (!appendOnly.marked())
                GTEST_SKIP() << "only root can mark a folder append-only, on a file system that "
                                "has the attribute";
            writeTextFile(folder / "page.htm", newBytes);
            names = namesIn(folder);
        }
        EXPECT_TRUE(readRaw(folder / "page.htm") == newBytes);
        EXPECT_EQ(names, Names{"page.htm"});
    }
}

} // namespace
} // namespace skrivia::text
