// Contents that an editor of text does not expect, loaded into the main window's edit area
// from real files and saved back: empty files, nothing but line breaks or NULs, megabytes of
// random bytes, more than the capacity, and sources that never end. Each loads as its
// conversion and saves back as exactly that, or fails with the capacity error and leaves the
// document as it was; and an endless source costs no more memory than the capacity allows.
#include "Fifos.h"
#include "PeakMemory.h"
#include "RobustWindow.h"
#include "qt/NativePath.h"

#include "CrLfModel.h"
#include "FileBytes.h"
#include "text/AvailableMemory.h"
#include "text/Error.h"

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include <unistd.h>

namespace {

using namespace std::string_literals;

constexpr std::size_t megabyte = 1 << 20;

std::string randomBytes(std::size_t size, std::uint32_t stream)
{
    std::mt19937 engine(stream);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(byte(engine));
    return bytes;
}

std::string repeated(const std::string& piece, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

std::string everyByteValue()
{
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    return bytes;
}

// The message of the error the call raised, or nothing.
template <typename Call> std::string errorOf(Call&& call)
{
    try {
        call();
    } catch (const skrivia::text::Error& error) {
        return error.what();
    }
    return {};
}

class HostileContent : public RobustWindow {
protected:
    void keepDocument(std::size_t capacity)
    {
        Form1->Memo1->setCapacity(capacity);
        Form1->Memo1->setText(keptText);
        Form1->Memo1->setSelStart(keptSelStart);
    }

    // The load failed with the capacity error, the document is as it was, and a save
    // writes that document.
    void expectRefusedAndKept(const std::string& error)
    {
        EXPECT_EQ(error, "Text exceeds memo capacity");
        expectDocumentKept();
        ASSERT_EQ(errorOf([&] { Form1->Memo1->SaveToFile(nativePath(path("kept"))); }), "");
        EXPECT_EQ(readBytes(path("kept")), keptText);
    }
};

TEST_F(HostileContent, EachLoadsAsItsConversionAndSavesBackAsExactlyThat)
{
    const std::string random = randomBytes(10 * megabyte, 1);
    const std::string allBytes = repeated(everyByteValue(), 1000);
    const struct {
        const char* name;
        std::string file;
        std::string text;
    } cases[] = {
        {"no bytes at all", "", ""},
        {"one CR", "\r", "\r\n"},
        {"one LF", "\n", "\r\n"},
        {"only CRs", std::string(10'000, '\r'), repeated("\r\n", 10'000)},
        {"only LFs", std::string(10'000, '\n'), repeated("\r\n", 10'000)},
        // The CR of each pair and the LF of the next make one break.
        {"LF CR LF CR ... CR", repeated("\n\r", 5'000), repeated("\r\n", 5'001)},
        {"only CR LF pairs", repeated("\r\n", 5'000), repeated("\r\n", 5'000)},
        {"only NULs", std::string(10'000, '\0'), std::string(10'000, '\0')},
        {"NULs between CR and LF", repeated("\r\0\n"s, 3'000), repeated("\r\n\0\r\n"s, 3'000)},
        {"every byte value, a thousand times", allBytes, withCrLf(allBytes)},
        {"10 MB of random bytes", random, withCrLf(random)},
        // Wrapped at words, a run without a space took time that grew with its square.
        {"10 MB in one line without a space", std::string(10 * megabyte, 'x'),
         std::string(10 * megabyte, 'x')},
        {"a megabyte of NULs in one line", std::string(megabyte, '\0'),
         std::string(megabyte, '\0')},
    };
    const QString in = path("in");
    const QString out = path("out");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(in, c.file);
        keepDocument(TMemo::defaultCapacity);

        ASSERT_EQ(errorOf([&] { Form1->Memo1->LoadFromFile(nativePath(in)); }), "");
        const std::string text = Form1->Memo1->Text().str();
        ASSERT_EQ(text.size(), c.text.size());
        EXPECT_TRUE(text == c.text)
            << "first difference at "
            << std::mismatch(text.begin(), text.end(), c.text.begin()).first - text.begin();
        EXPECT_EQ(Form1->Memo1->SelStart(), 0);
        editArea()->repaint(); // shown, as the user sees it
        ASSERT_EQ(errorOf([&] { Form1->Memo1->SaveToFile(nativePath(out)); }), "");
        EXPECT_TRUE(readBytes(out) == c.text);
    }
}

TEST_F(HostileContent, MoreThanTheCapacityIsRefusedAndTheDocumentKept)
{
    const struct {
        const char* name;
        std::string file;
        std::size_t capacity;
    } cases[] = {
        {"only CRs, which double when made CR LF", std::string(600, '\r'), 1000},
        {"only LFs, one past it once made CR LF", std::string(501, '\n'), 1000},
        {"only NULs, one byte past it", std::string(1001, '\0'), 1000},
        {"10 MB of random bytes into 1 MB", randomBytes(10 * megabyte, 2), megabyte},
        {"random bytes that fit until their line breaks are made CR LF",
         randomBytes(megabyte - 1000, 3), megabyte},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path("big"), c.file);
        keepDocument(c.capacity);
        expectRefusedAndKept(errorOf([&] { Form1->Memo1->LoadFromFile(nativePath(path("big"))); }));
    }
}

// Memory is measured from a restarted peak; the bound leaves room for the capacity read twice
// over and for the sanitizers' bookkeeping, and is far below what an unbounded read would take.
class EndlessSource : public HostileContent {
protected:
    static constexpr std::size_t capacity = megabyte;
    static constexpr std::size_t memoryBound = 32 * megabyte;

    void SetUp() override
    {
        HostileContent::SetUp();
        keepDocument(capacity);
    }

    void startMeasuring()
    {
        measured_ = PeakMemory::restart();
        start_ = PeakMemory::currentBytes().value_or(0);
    }

    void expectMemoryBounded()
    {
        if (!measured_)
            return; // no /proc/self/clear_refs: the capacity error alone shows the load stopped
        const std::size_t peak = PeakMemory::peakBytes().value_or(0);
        EXPECT_LT(peak, start_ + memoryBound) << "the load held " << (peak - start_) << " bytes";
    }

private:
    bool measured_ = false;
    std::size_t start_ = 0;
};

TEST_F(EndlessSource, AFifoFedForeverStopsAtTheCapacity)
{
    const QString fifo = path("fifo");
    ASSERT_TRUE(makeFifo(fifo));
    EndlessWriter writer(fifo, "a line\nand a lone CR\r" + std::string(4000, 'x'));
    ASSERT_TRUE(writer.running());
    startMeasuring();
    const std::string error = errorOf([&] { Form1->Memo1->LoadFromFile(nativePath(fifo)); });
    writer.stop();
    expectMemoryBounded();
    expectRefusedAndKept(error);
}

TEST_F(EndlessSource, EndlessDevicesStopAtTheCapacity)
{
    for (const char* device : {"/dev/zero", "/dev/urandom"}) {
        SCOPED_TRACE(device);
        startMeasuring();
        const std::string error =
            errorOf([&] { Form1->Memo1->LoadFromFile(nativePath(QString::fromLatin1(device))); });
        expectMemoryBounded();
        expectRefusedAndKept(error);
    }
}

// A plain file says its size: one larger than the machine's free memory could hold is refused
// before a byte of it is read, however large. Without that, 10 GB of nothing took 2 GB and 15 s
// to refuse, and a file beyond the memory would be left to the out-of-memory killer.
TEST_F(EndlessSource, AFileBeyondTheFreeMemoryIsRefusedBeforeItIsRead)
{
    keepDocument(TMemo::defaultCapacity);
    const QString sparse = path("sparse");
    writeBytes(sparse, "");
    const auto size = off_t(std::max<std::size_t>(skrivia::text::availableMemory(), 1 << 30));
    ASSERT_EQ(::truncate(nativeOf(sparse).c_str(), size), 0);
    startMeasuring();
    const std::string error = errorOf([&] { Form1->Memo1->LoadFromFile(nativePath(sparse)); });
    expectMemoryBounded();
    expectRefusedAndKept(error);
}

// A machine of the test's own with little memory free, through the memory seam: the check
// before a load must count the line index and the conversion, not the bytes alone.
class LittleMemory : public HostileContent {
protected:
    static constexpr std::size_t available = 64 * megabyte + 48 * megabyte; // 48 MB above the spare

    void SetUp() override
    {
        HostileContent::SetUp();
        QDir(folder()).mkpath("machine/proc");
        writeBytes(path("machine/proc/meminfo"),
                   "MemAvailable:   " + std::to_string(available / 1024) + " kB\n");
        root_ = std::make_unique<skrivia::text::MemoryRoot>(nativeOf(path("machine")));
        keepDocument(TMemo::defaultCapacity);
    }
    void TearDown() override
    {
        root_.reset();
        HostileContent::TearDown();
    }

private:
    std::unique_ptr<skrivia::text::MemoryRoot> root_;
};

// 24 MB of nothing but LF would hold some 60 MB at its peak, its conversion and the index of
// its 24 million lines: refused. 24 MB of long lines holds little more than its bytes: loaded.
TEST_F(LittleMemory, AFileOfBreaksIsRefusedAndOneOfLongLinesOfTheSameSizeLoads)
{
    writeBytes(path("breaks"), std::string(24 * megabyte, '\n'));
    expectRefusedAndKept(errorOf([&] { Form1->Memo1->LoadFromFile(nativePath(path("breaks"))); }));

    const std::string lines = repeated(std::string(1022, 'x') + "\r\n", 24 * 1024);
    writeBytes(path("lines"), lines);
    ASSERT_EQ(errorOf([&] { Form1->Memo1->LoadFromFile(nativePath(path("lines"))); }), "");
    EXPECT_TRUE(Form1->Memo1->Text().str() == lines);
}

// Within the capacity, an endless source is refused once it passes what the memory holds, and
// soon: the test's memory is small, so the reads stop after some 40 MB.
TEST_F(LittleMemory, AnEndlessSourceIsRefusedByTheMemoryItWouldTake)
{
    const QString fifo = path("fifo");
    ASSERT_TRUE(makeFifo(fifo));
    {
        EndlessWriter writer(fifo, "y\n");
        ASSERT_TRUE(writer.running());
        const std::string error = errorOf([&] { Form1->Memo1->LoadFromFile(nativePath(fifo)); });
        writer.stop();
        expectRefusedAndKept(error);
    }
    expectRefusedAndKept(
        errorOf([&] { Form1->Memo1->LoadFromFile(nativePath(QString::fromLatin1("/dev/zero"))); }));
}

} // namespace
