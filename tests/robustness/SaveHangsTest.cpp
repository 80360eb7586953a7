// Saves through the real main window that once hung the window or ended the program: a FIFO
// that someone holds open and never reads, and a limit on the size of a file the program may
// write (RLIMIT_FSIZE), whose signal ended the program halfway through a save. Each now fails
// with the error box, the document as it was, and the folder exactly as it was.
#include "Fifos.h"
#include "RobustWindow.h"

#include "FileBytes.h"

#include <QFile>

#include <chrono>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Lowers the limit on the size of a file that this process may write, and puts the old limit
// back when it goes. Only the soft limit: any process may raise it again up to the hard one.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        set_ = ::getrlimit(RLIMIT_FSIZE, &previous_) == 0;
        rlimit lowered = previous_;
        lowered.rlim_cur = bytes;
        set_ = set_ && ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit()
    {
        if (set_)
            ::setrlimit(RLIMIT_FSIZE, &previous_);
    }

    bool set() const { return set_; }

private:
    rlimit previous_{};
    bool set_ = false;
};

class SaveHangs : public RobustWindow {
protected:
    // A text the document holds instead of keptText: larger than a pipe's buffer and larger
    // than the file-size limits below.
    void holdLargeText()
    {
        text_ = std::string(384 * 1024, 'x') + "\r\n" + keptText;
        Form1->Memo1->setText(text_);
        Form1->Memo1->setSelStart(keptSelStart);
    }

    void expectLargeTextKept() const
    {
        EXPECT_TRUE(Form1->Memo1->Text() == text_);
        EXPECT_EQ(Form1->Memo1->SelStart(), keptSelStart);
    }

private:
    std::string text_;
};

// The reader holds the FIFO open and never reads: after the pipe's buffer is full the save
// waits the ten seconds a silent source gets, and then fails.
TEST_F(SaveHangs, SavingToAFifoThatIsNeverReadEndsWithTheErrorBox)
{
    const QString fifo = path("fifo");
    ASSERT_TRUE(makeFifo(fifo));
    const Fd reader = holdReadEnd(fifo);
    ASSERT_TRUE(reader.valid());
    holdLargeText();

    const auto start = Clock::now();
    const Outcome outcome = run("Spara1", fifo);
    const auto took = Clock::now() - start;

    ASSERT_TRUE(outcome.chosen);
    expectErrorBox(outcome, streamWriteError());
    expectLargeTextKept();
    EXPECT_GE(took, std::chrono::seconds(9));
    EXPECT_LT(took, std::chrono::seconds(60));
    EXPECT_EQ(listingOf(folder()), outcome.atCommand); // still the FIFO, and nothing beside it
}

// 384 KiB of text under a 256 KiB limit, over an old file of 512 KiB, a new file, and a link
// that points nowhere yet. None of them ends the program, and none leaves a byte changed or a
// file made.
TEST_F(SaveHangs, AFileSizeLimitFailsTheSaveAndLeavesTheFolderAsItWas)
{
    const std::string old = std::string(512 * 1024 - 2, 'o') + "\r\n";
    writeBytes(path("old.txt"), old);
    writeBytes(path("linked.txt"), old);
    ASSERT_EQ(
        ::link(nativeOf(path("linked.txt")).c_str(), nativeOf(path("other name.txt")).c_str()), 0);
    ASSERT_EQ(::symlink("made by the save.txt", nativeOf(path("dangling")).c_str()), 0);
    const struct {
        const char* name;
        const char* target;
    } cases[] = {
        {"a file with one name", "old.txt"},
        {"a hard-linked file", "linked.txt"},
        {"a new file", "new.txt"},
        {"a link that points nowhere", "dangling"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        holdLargeText();
        Outcome outcome;
        {
            const FileSizeLimit limit(256 * 1024);
            ASSERT_TRUE(limit.set());
            outcome = run("Spara1", path(QLatin1String(c.target)));
        }
        ASSERT_TRUE(outcome.chosen);
        expectErrorBox(outcome, streamWriteError());
        expectLargeTextKept();
        EXPECT_EQ(listingOf(folder()), outcome.atCommand);
        EXPECT_TRUE(readBytes(path("old.txt")) == old);
        EXPECT_TRUE(readBytes(path("other name.txt")) == old);
    }
}

} // namespace
