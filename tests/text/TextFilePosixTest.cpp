// Reading what only POSIX has: endless devices and FIFOs, a FIFO without a writer, a sparse
// file, and names that are bytes rather than UTF-8.
#include "text/TextFile.h"

#include "PosixTestFiles.h"
#include "TestFiles.h"
#include "TextFileLimits.h"
#include "text/Error.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace skrivia::text {
namespace {

using namespace skrivia::text::testing;

class PosixRead : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(PosixRead, EndlessDeviceStopsAtTheLimit)
{
    const FileBytes read = readTextFile("/dev/zero", 100'000);
    EXPECT_TRUE(read.exceedsLimit);
    EXPECT_EQ(read.bytes, std::string(100'000, '\0'));
}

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
    ScopedSignalAction ignoreBrokenPipe_{SIGPIPE, SIG_IGN};
    std::string bytes_;
    std::unique_ptr<Fd> keeper_;
    std::unique_ptr<Fd> writer_;
    std::thread writing_;
};

TEST_F(PosixRead, FifoWithAnEndlessWriterStopsAtTheLimit)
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
        ASSERT_EQ(read.text().substr(i, pattern.size()),
                  std::string_view(pattern).substr(0, limit - i))
            << i;
}

// A FIFO that no one writes to reads as an empty file: the open cannot wait for a writer,
// and with none there the first read finds the end.
TEST_F(PosixRead, FifoWithoutWriterReadsAsEmpty)
{
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const FileBytes read = readTextFile(fifo, 1000);
    EXPECT_EQ(read.bytes, "");
    EXPECT_FALSE(read.exceedsLimit);
}

// However large a plain file claims to be, its size refuses it before a byte is read: a sparse
// file of 10 GB takes no time and no memory.
TEST_F(PosixRead, AHugeSparseFileIsRefusedByItsSize)
{
    const fs::path path = dir / "sparse";
    writeRaw(path, "");
    ASSERT_EQ(::truncate(path.c_str(), off_t(10) << 30), 0);
    const FileBytes read = readTextFile(path, 1 << 20);
    EXPECT_TRUE(read.exceedsLimit);
    EXPECT_LT(read.bytes.capacity(), std::size_t{1} << 20) << "read into a buffer of the limit";
}

TEST(PosixDisplayPath, IsThePathAsGiven)
{
    const char* cases[] = {"plain.txt", "/tmp/r\xc3\xa4ksm\xc3\xb6rg\xc3\xa5s.txt",
                           "not UTF-8 \xff\xfe", "%s %n <b>"};
    for (const char* path : cases)
        EXPECT_EQ(displayPath(path), path);
}

// A source without a size is refused as soon as what it sent would not fit, long before the
// byte limit, and what it took is about the room, not more.
TEST_F(PosixRead, AnEndlessSourceIsRefusedOnceItsShapeNoLongerFits)
{
    const fs::path fifo = dir / "fifo";
    std::string yes;
    for (int i = 0; i < 2048; ++i)
        yes += "y\n";
    EndlessFifo endless(fifo, yes);
    ASSERT_TRUE(endless.writing());
    ShapeLimit fed{32 * MB};
    const LoadedBytes fromFifo =
        loadTextFile(fifo, fed.limit(), [](std::size_t) { return std::size_t(0); });
    endless.stop();

    ShapeLimit zeros{32 * MB};
    const LoadedBytes fromZero =
        loadTextFile("/dev/zero", zeros.limit(), [](std::size_t) { return std::size_t(0); });

    for (const auto& [name, read] :
         {std::pair("fifo", &fromFifo), std::pair("/dev/zero", &fromZero)}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(read->exceedsLimit);
        EXPECT_EQ(read->size, 0u);
        EXPECT_LT(read->shape.bytes, 32 * MB);
        EXPECT_GT(read->shape.bytes, 0u);
    }
    // Each byte of "y\n" costs more than one of NULs, half as much again for its CR and more for
    // its line: it stopped sooner.
    EXPECT_LT(fromFifo.shape.bytes * 3 / 2, fromZero.shape.bytes);
}

} // namespace
} // namespace skrivia::text
