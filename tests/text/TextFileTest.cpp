// Reading the document's files: every byte, a limit that holds for endless sources, the
// sharing rules, and the messages for what cannot be read.
#include "text/TextFile.h"

#include "PosixTestFiles.h"
#include "TestFiles.h"
#include "text/Error.h"
#include "text/LoadCost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>
#include <utility>

#include <sys/file.h>

namespace skrivia::text {
namespace {

using namespace skrivia::text::testing;

constexpr std::size_t noLimit = std::size_t{1} << 30;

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

TEST_F(TextFileRead, EndlessDeviceStopsAtTheLimit)
{
    const FileBytes read = readTextFile("/dev/zero", 100'000);
    EXPECT_TRUE(read.exceedsLimit);
    EXPECT_EQ(read.bytes, std::string(100'000, '\0'));
}

// Restores the handler when the test ends, so that no other test runs with SIGPIPE ignored.
class IgnoreBrokenPipe {
public:
    IgnoreBrokenPipe() : previous_(std::signal(SIGPIPE, SIG_IGN)) {}
    ~IgnoreBrokenPipe() { std::signal(SIGPIPE, previous_); }

private:
    void (*previous_)(int);
};

// A FIFO whose writer sends the same bytes for as long as anyone reads. The writer is there
// before a read opens, or the read would find none and an empty file; a reader of our own lets
// its open succeed without blocking, and once that reader is gone too the writer's next write
// fails and it stops.
class EndlessFifo {
public:
    EndlessFifo(const fs::path& fifo, std::string bytes) : bytes_(std::move(bytes))
    {
        if (::mkfifo(fifo.c_str(), 0600) != 0)
            return;
        keeper_ = std::make_unique<Fd>(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
        writer_ = std::make_unique<Fd>(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
        if (writer_->get() < 0 || ::fcntl(writer_->get(), F_SETFL, 0) != 0)
            return;
        writing_ = std::thread([this] {
            while (::write(writer_->get(), bytes_.data(), bytes_.size()) > 0) {
            }
        });
    }
    EndlessFifo(const EndlessFifo&) = delete;
    EndlessFifo& operator=(const EndlessFifo&) = delete;
    ~EndlessFifo() { stop(); }

    bool writing() const { return writing_.joinable(); }
    void stop()
    {
        if (keeper_)
            keeper_->close();
        if (writing_.joinable())
            writing_.join();
    }

private:
    IgnoreBrokenPipe ignoreBrokenPipe_;
    std::string bytes_;
    std::unique_ptr<Fd> keeper_;
    std::unique_ptr<Fd> writer_;
    std::thread writing_;
};

TEST_F(TextFileRead, FifoWithAnEndlessWriterStopsAtTheLimit)
{
    const fs::path fifo = dir / "fifo";
    const std::string pattern = randomBytes(4099, 3); // not a divisor of any pipe buffer
    EndlessFifo endless(fifo, pattern);
    ASSERT_TRUE(endless.writing());
    const std::size_t limit = 300'000; // several pipe buffers
    // A source of unknown size grows its block as it reads, keeping the room asked for in front.
    const FrontRoom room = [](std::size_t) { return std::size_t(100); };
    std::optional<LoadedBytes> result;
    std::string error;
    try {
        result = loadTextFile(fifo, limit, room);
    } catch (const Error& e) {
        error = e.what();
    }
    endless.stop();

    ASSERT_TRUE(result) << error;
    const LoadedBytes& read = *result;
    EXPECT_TRUE(read.exceedsLimit);
    EXPECT_EQ(read.front, 100u);
    ASSERT_EQ(read.size, limit);
    for (std::size_t i = 0; i < limit; i += pattern.size())
        ASSERT_EQ(read.text().substr(i, pattern.size()), std::string_view(pattern).substr(0, limit - i)) << i;
}

// A FIFO that no one writes to reads as an empty file: the open cannot wait for a writer,
// and with none there the first read finds the end.
TEST_F(TextFileRead, FifoWithoutWriterReadsAsEmpty)
{
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const FileBytes read = readTextFile(fifo, 1000);
    EXPECT_EQ(read.bytes, "");
    EXPECT_FALSE(read.exceedsLimit);
}

// However large a plain file claims to be, its size refuses it before a byte is read: a sparse
// file of 10 GB takes no time and no memory.
TEST_F(TextFileRead, AHugeSparseFileIsRefusedByItsSize)
{
    const fs::path path = dir / "sparse";
    writeRaw(path, "");
    ASSERT_EQ(::truncate(path.c_str(), off_t(10) << 30), 0);
    const FileBytes read = readTextFile(path, 1 << 20);
    EXPECT_TRUE(read.exceedsLimit);
    EXPECT_LT(read.bytes.capacity(), std::size_t{1} << 20) << "read into a buffer of the limit";
}

// A FIFO whose writer holds it open: the load goes on while bytes keep coming, however slowly,
// and ends with the error once nothing has come for the idle limit.
TEST_F(TextFileRead, AFifoThatFallsSilentEndsTheLoad)
{
    using namespace std::chrono_literals;
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        const char* name;
        int chunks;
        bool closes;
        std::string error;
    } cases[] = {
        {"sends nothing", 0, false, "Cannot open file " + fifo.native()},
        {"sends a little and falls silent", 3, false, "Cannot open file " + fifo.native()},
        {"sends slowly and ends", 5, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fd keeper(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
        Fd writer(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
        ASSERT_GE(writer.get(), 0);
        // Each chunk comes after a pause shorter than the idle limit; all of them together
        // take longer than it.
        std::thread writing([&] {
            for (int i = 0; i < c.chunks; ++i) {
                std::this_thread::sleep_for(150ms);
                [[maybe_unused]] const ssize_t put = ::write(writer.get(), "chunk", 5);
            }
            if (c.closes)
                writer.close();
        });
        std::string error;
        FileBytes read;
        try {
            read = readTextFile(fifo, noLimit, 400ms);
        } catch (const Error& e) {
            error = e.what();
        }
        writing.join();
        EXPECT_EQ(error, c.error);
        if (c.error.empty()) {
            EXPECT_EQ(read.bytes, "chunkchunkchunkchunkchunk");
        }
    }
}

TEST_F(TextFileRead, NamesTheFileItCannotOpen)
{
    writeRaw(dir / "plain", "x");
    fs::create_directory(dir / "folder");
    const fs::path cases[] = {
        dir / "missing.txt",
        dir / "folder",
        dir / "no such folder" / "file.txt",
        dir / "plain" / "file.txt",
        dir / "100%s \xff\xfe <b>.txt",
    };
    for (const fs::path& path : cases)
        EXPECT_EQ(readError(path), "Cannot open file " + path.native());
}

TEST_F(TextFileRead, OthersMayReadButNotWrite)
{
    const struct {
        int lock;
        bool readable;
    } cases[] = {{LOCK_SH, true}, {LOCK_EX, false}};
    const fs::path path = dir / "shared.txt";
    writeRaw(path, "held");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lock == LOCK_SH ? "shared lock held" : "exclusive lock held");
        // flock belongs to an open file description, so a second open conflicts even within
        // this process, as another program would.
        Fd other(::open(path.c_str(), O_RDWR));
        ASSERT_EQ(::flock(other.get(), c.lock), 0);
        if (c.readable)
            EXPECT_EQ(readTextFile(path, noLimit).bytes, "held");
        else
            EXPECT_EQ(readError(path), "Cannot open file " + path.native());
    }
}

TEST_F(TextFileRead, LeavesNoDescriptorOpen)
{
    const int before = openDescriptorCount();
    if (before < 0)
        GTEST_SKIP() << "no /proc/self/fd";
    const fs::path path = dir / "file";
    writeRaw(path, "bytes");
    fs::create_directory(dir / "folder");

    readTextFile(path, noLimit);
    readTextFile(path, 2); // stops before the end
    EXPECT_EQ(readError(dir / "folder"), "Cannot open file " + (dir / "folder").native());
    EXPECT_EQ(openDescriptorCount(), before);

    // Our shared lock went with the descriptor: a writer can lock the file now.
    Fd other(::open(path.c_str(), O_RDWR));
    EXPECT_EQ(::flock(other.get(), LOCK_EX | LOCK_NB), 0);
}

TEST(DisplayPath, IsThePathAsGiven)
{
    const char* cases[] = {"plain.txt", "/tmp/r\xc3\xa4ksm\xc3\xb6rg\xc3\xa5s.txt",
                           "not UTF-8 \xff\xfe", "%s %n <b>"};
    for (const char* path : cases)
        EXPECT_EQ(displayPath(path), path);
}

// A limit that takes what the cost model says fits in room bytes, as the edit area builds it,
// and remembers the largest shape it was asked about.
struct ShapeLimit {
    std::size_t room;
    TextShape largest{};

    LoadLimit limit()
    {
        return LoadLimit(noLimit, [this](const TextShape& shape) {
            largest.bytes = std::max(largest.bytes, shape.bytes);
            largest.loneBreaks = std::max(largest.loneBreaks, shape.loneBreaks);
            return editorLoadPeak(shape, 0, [](std::size_t bytes) { return bytes / 64; }) <= room;
        });
    }
};

constexpr std::size_t MB = std::size_t(1) << 20;

// Of two files of the same size, the one of lone breaks only would need more than the room
// for its line index and its conversion, and is refused by its samples before it is read; the
// one of long lines is read whole, with its breaks counted.
TEST_F(TextFileRead, AFileIsRefusedByItsShapeAndOneOfLongLinesOfTheSameSizeIsRead)
{
    const std::size_t size = 8 * MB;
    std::string longLines;
    while (longLines.size() < size)
        longLines += std::string(1022, 'x') + "\r\n";
    longLines.resize(size);
    writeRaw(dir / "breaks", std::string(size, '\n'));
    writeRaw(dir / "long", longLines);

    ShapeLimit breaks{40 * MB};
    const LoadedBytes refused = loadTextFile(dir / "breaks", breaks.limit(), [](std::size_t) { return std::size_t(0); });
    EXPECT_TRUE(refused.exceedsLimit);
    EXPECT_EQ(refused.size, 0u);
    EXPECT_EQ(breaks.largest.bytes, size);
    EXPECT_GT(breaks.largest.loneBreaks, size / 2); // the samples' estimate, before any read

    ShapeLimit lines{40 * MB};
    const LoadedBytes read = loadTextFile(dir / "long", lines.limit(), [](std::size_t) { return std::size_t(0); });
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

    ShapeLimit limit{100 * MB};
    const LoadedBytes read = loadTextFile(dir / "dense", limit.limit(), [](std::size_t) { return std::size_t(0); });
    EXPECT_TRUE(read.exceedsLimit);
    EXPECT_EQ(read.size, 0u);
    EXPECT_GE(limit.largest.loneBreaks, 2 * MB);
}

// A source without a size is refused as soon as what it sent would not fit, long before the
// byte limit, and what it took is about the room, not more.
TEST_F(TextFileRead, AnEndlessSourceIsRefusedOnceItsShapeNoLongerFits)
{
    const fs::path fifo = dir / "fifo";
    std::string yes;
    for (int i = 0; i < 2048; ++i)
        yes += "y\n";
    EndlessFifo endless(fifo, yes);
    ASSERT_TRUE(endless.writing());
    ShapeLimit fed{32 * MB};
    const LoadedBytes fromFifo = loadTextFile(fifo, fed.limit(), [](std::size_t) { return std::size_t(0); });
    endless.stop();

    ShapeLimit zeros{32 * MB};
    const LoadedBytes fromZero = loadTextFile("/dev/zero", zeros.limit(), [](std::size_t) { return std::size_t(0); });

    for (const auto& [name, read] : {std::pair("fifo", &fromFifo), std::pair("/dev/zero", &fromZero)}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(read->exceedsLimit);
        EXPECT_EQ(read->size, 0u);
        EXPECT_LT(read->shape.bytes, 32 * MB);
        EXPECT_GT(read->shape.bytes, 0u);
    }
    // Each byte of "y\n" costs far more than one of NULs: it stopped far sooner.
    EXPECT_LT(fromFifo.shape.bytes * 4, fromZero.shape.bytes);
}

} // namespace
} // namespace skrivia::text
