// Files that are not plain files, chosen in the main window's dialogs: FIFOs with and without
// a writer or a reader, endless sources, and device nodes. A load stops at the end, at the
// capacity, or at half the memory free; a save writes into the file and never puts another in its
// place.
#include "Fifos.h"
#include "RobustWindow.h"

#include "text/AvailableMemory.h"

#include <QByteArray>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

using FifosAndDevices = RobustWindow;

constexpr std::size_t smallCapacity = 1 << 20;

TEST_F(FifosAndDevices, AFifoWithoutAWriterOpensAsAnEmptyText)
{
    const QString fifo = path("fifo");
    ASSERT_TRUE(makeFifo(fifo));
    const Outcome outcome = run("ppna1", fifo);
    ASSERT_TRUE(outcome.chosen);
    EXPECT_EQ(textsOf(outcome), QStringList());
    EXPECT_EQ(Form1->Memo1->Text(), "");
    EXPECT_EQ(listingOf(folder()), outcome.atCommand);
}

TEST_F(FifosAndDevices, AFifoThatIsFedForeverStopsAtTheCapacity)
{
    const QString fifo = path("fifo");
    ASSERT_TRUE(makeFifo(fifo));
    Form1->Memo1->setCapacity(smallCapacity);
    EndlessWriter writer(fifo, "endless\nlines\r");
    ASSERT_TRUE(writer.running());

    const Outcome outcome = run("ppna1", fifo);
    writer.stop(); // ends once no one reads: it would hang the test if the load still did
    ASSERT_TRUE(outcome.chosen);
    expectErrorBox(outcome, exceedsCapacity());
    expectDocumentKept();
    EXPECT_GT(writer.written(), smallCapacity);
    EXPECT_EQ(listingOf(folder()), outcome.atCommand);
}

// A writer that holds the FIFO open and sends nothing would keep the window waiting for ever;
// after ten silent seconds the load gives up and the document is as it was.
TEST_F(FifosAndDevices, AFifoWhoseWriterSendsNothingEndsTheLoad)
{
    const QString fifo = path("fifo");
    ASSERT_TRUE(makeFifo(fifo));
    const Fd keeper = holdReadEnd(fifo);
    const Fd silentWriter(::open(nativeOf(fifo).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(silentWriter.valid());

    const Outcome outcome = run("ppna1", fifo);
    ASSERT_TRUE(outcome.chosen);
    expectErrorBox(outcome, cannotOpen(fifo));
    expectDocumentKept();
    EXPECT_EQ(listingOf(folder()), outcome.atCommand);
}

TEST_F(FifosAndDevices, SavingToAFifoThatSomeoneReadsWritesTheTextIntoIt)
{
    const QString fifo = path("fifo");
    ASSERT_TRUE(makeFifo(fifo));
    const Fd reader = holdReadEnd(fifo);
    ASSERT_TRUE(reader.valid());

    const Outcome outcome = run("Spara1", fifo);
    ASSERT_TRUE(outcome.chosen);
    EXPECT_EQ(textsOf(outcome), QStringList());
    EXPECT_EQ(readWhatIsThere(reader), keptText);
    EXPECT_EQ(listingOf(folder()), outcome.atCommand); // still the FIFO, and nothing beside it
}

TEST_F(FifosAndDevices, SavingToAFifoThatNoOneReadsFailsAtOnce)
{
    const QString fifo = path("fifo");
    ASSERT_TRUE(makeFifo(fifo));
    const Outcome outcome = run("Spara1", fifo);
    ASSERT_TRUE(outcome.chosen);
    expectErrorBox(outcome, cannotCreate(fifo));
    expectDocumentKept();
    EXPECT_EQ(listingOf(folder()), outcome.atCommand);
}

TEST_F(FifosAndDevices, TheEndlessZeroDeviceStopsAtTheCapacity)
{
    Form1->Memo1->setCapacity(smallCapacity);
    const Outcome outcome = run("ppna1", QStringLiteral("/dev/zero"));
    ASSERT_TRUE(outcome.chosen);
    expectErrorBox(outcome, exceedsCapacity());
    expectDocumentKept();
}

// A machine of the test's own with 400 MB free, through the memory seam. The load's own check
// would let a source take nearly all of it; a source without a size, which may never end, is
// read to half of it at the most, and so ends soon, with the rest left to the machine.
class EndlessSources : public RobustWindow {
protected:
    static constexpr std::size_t megabyte = 1 << 20;
    static constexpr std::size_t available = 400 * megabyte;
    static constexpr std::size_t half = available / 2;

    void SetUp() override
    {
        RobustWindow::SetUp();
        QDir(folder()).mkpath("machine/proc");
        QFile meminfo(path("machine/proc/meminfo"));
        ASSERT_TRUE(meminfo.open(QIODevice::WriteOnly));
        meminfo.write(QByteArray("MemAvailable:   ") +
                      QByteArray::number(qulonglong(available / 1024)) + " kB\n");
        meminfo.close();
        root_ = std::make_unique<skrivia::text::MemoryRoot>(nativeOf(path("machine")));
    }
    void TearDown() override
    {
        root_.reset();
        RobustWindow::TearDown();
    }

private:
    std::unique_ptr<skrivia::text::MemoryRoot> root_;
};

TEST_F(EndlessSources, AFifoIsReadToHalfTheFreeMemoryAtTheMost)
{
    const QString fifo = path("fifo");
    ASSERT_TRUE(makeFifo(fifo));
    EndlessWriter writer(fifo, std::string(4094, 'x') + "\r\n");
    ASSERT_TRUE(writer.running());
    const Outcome outcome = run("ppna1", fifo);
    writer.stop();
    ASSERT_TRUE(outcome.chosen);
    expectErrorBox(outcome, exceedsCapacity());
    expectDocumentKept();
    // What the load read, and what a pipe holds besides.
    EXPECT_GE(writer.written(), half);
    EXPECT_LE(writer.written(), half + megabyte);
}

// What the process has read so far, as the kernel counts it (every read, of any file).
std::optional<std::size_t> bytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    std::size_t count = 0;
    while (io >> key >> count)
        if (key == "rchar:")
            return count;
    return std::nullopt;
}

TEST_F(EndlessSources, TheZeroDeviceIsReadToHalfTheFreeMemoryAtTheMost)
{
    const std::optional<std::size_t> before = bytesReadSoFar();
    const Outcome outcome = run("ppna1", QStringLiteral("/dev/zero"));
    const std::optional<std::size_t> after = bytesReadSoFar();
    ASSERT_TRUE(outcome.chosen);
    expectErrorBox(outcome, exceedsCapacity());
    expectDocumentKept();
    if (!before || !after)
        GTEST_SKIP() << "no /proc/self/io: the capacity error alone shows the load stopped";
    // The device's bytes, and what the dialog and the box read besides.
    EXPECT_GE(*after - *before, half);
    EXPECT_LE(*after - *before, half + 8 * megabyte);
}

// Device nodes of the test's own, so that its folder shows whether a save replaced one.
class DeviceNodes : public RobustWindow {
protected:
    void SetUp() override
    {
        RobustWindow::SetUp();
        // The numbers Linux gives the memory devices.
        const struct {
            const char* name;
            unsigned minor;
        } nodes[] = {{"null", 3}, {"zero", 5}, {"full", 7}, {"urandom", 9}};
        for (const auto& node : nodes) {
            const std::string at = nativeOf(path(QLatin1String(node.name)));
            if (::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, node.minor)) != 0)
                GTEST_SKIP() << "making a device node needs root";
        }
        Form1->Memo1->setCapacity(smallCapacity);
    }
};

TEST_F(DeviceNodes, OpenReadsADeviceUntilItEndsOrUntilTheCapacity)
{
    const struct {
        const char* device;
        bool endless;
    } cases[] = {{"null", false}, {"zero", true}, {"full", true}, {"urandom", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        Form1->Memo1->setText(keptText);
        Form1->Memo1->setSelStart(keptSelStart);
        const Outcome outcome = run("ppna1", path(QLatin1String(c.device)));
        ASSERT_TRUE(outcome.chosen);
        if (c.endless) {
            expectErrorBox(outcome, exceedsCapacity());
            expectDocumentKept();
        } else {
            EXPECT_EQ(textsOf(outcome), QStringList());
            EXPECT_EQ(Form1->Memo1->Text(), "");
        }
        EXPECT_EQ(listingOf(folder()), outcome.atCommand);
    }
}

TEST_F(DeviceNodes, SaveWritesIntoADeviceAndNeverReplacesIt)
{
    const struct {
        const char* device;
        QString message;
    } cases[] = {{"null", QString()}, {"zero", QString()}, {"full", streamWriteError()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        const Outcome outcome = run("Spara1", path(QLatin1String(c.device)));
        ASSERT_TRUE(outcome.chosen);
        if (c.message.isEmpty())
            EXPECT_EQ(textsOf(outcome), QStringList());
        else
            expectErrorBox(outcome, c.message);
        expectDocumentKept();
        EXPECT_EQ(listingOf(folder()), outcome.atCommand);
    }
}

} // namespace
