// Saving where the disk or the folder will not take the text: a full disk, a read-only disk,
// and a folder the user may not write. The save fails with the error box, the old file stays
// as it was, and no file is left behind; the document is unchanged.
#include "Fifos.h"
#include "RobustWindow.h"
#include "Tmpfs.h"
#include "Unprivileged.h"

#include "FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>

#include <sys/statvfs.h>

namespace {

const std::string oldBytes = "old text\r\nline two\r\n";

// The bytes that the file system at the path still has room for.
std::size_t roomAt(const QString& path)
{
    struct statvfs fs {};
    if (::statvfs(nativeOf(path).c_str(), &fs) != 0)
        return 0;
    return std::size_t(fs.f_bavail) * fs.f_frsize;
}

// Fills the file system until it takes no more than `left` bytes, with one file.
void fillLeaving(const QString& filler, std::size_t left)
{
    const std::size_t room = roomAt(QFileInfo(filler).path());
    const std::size_t size = room > left ? room - left : 0;
    QFile file(filler);
    file.open(QIODevice::WriteOnly);
    const std::string block(4096, 'f');
    for (std::size_t written = 0; written < size;) {
        const qint64 put = file.write(block.data(), qint64(std::min(block.size(), size - written)));
        if (put <= 0 || !file.flush())
            break;
        written += std::size_t(put);
    }
}

class DiskFaults : public RobustWindow {};

TEST_F(DiskFaults, AFullDiskFailsTheSaveAndKeepsTheOldFile)
{
    Tmpfs disk(path("disk"), "size=512k,mode=0755");
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    writeBytes(path("disk/old.txt"), oldBytes);
    const std::string text = std::string(64 * 1024, 'x') + "\r\n" + keptText;
    const struct {
        const char* name;
        std::size_t left;
        const char* target;
    } cases[] = {
        {"no room at all, over an old file", 0, "old.txt"},
        {"no room at all, a new file", 0, "new.txt"},
        {"room for less than the text, over an old file", 16 * 1024, "old.txt"},
        {"room for less than the text, a new file", 16 * 1024, "new.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path("disk/filler"));
        fillLeaving(path("disk/filler"), c.left);
        ASSERT_LT(roomAt(path("disk")), text.size());
        Form1->Memo1->setText(text);
        Form1->Memo1->setSelStart(keptSelStart);
        const QString target = path("disk/" + QLatin1String(c.target));

        const Outcome outcome = run("Spara1", target);
        ASSERT_TRUE(outcome.chosen);
        expectErrorBox(outcome, streamWriteError());
        EXPECT_EQ(Form1->Memo1->Text(), text);
        EXPECT_EQ(Form1->Memo1->SelStart(), keptSelStart);
        EXPECT_EQ(listingOf(folder()), outcome.atCommand);
        EXPECT_EQ(readBytes(path("disk/old.txt")), oldBytes);
    }
}

// The disk has neither bytes nor files to spare: no second copy can be made beside the old
// file, and writing over it would lose it halfway, so the save fails with the old file whole.
// A hard-linked file, which can only be written in place, fails before a byte of it is touched.
TEST_F(DiskFaults, ADiskWithoutRoomForASecondCopyKeepsTheOldFileWhole)
{
    const std::string old8k = std::string(8 * 1024 - 2, 'o') + "\r\n";
    const struct {
        const char* name;
        bool hardLinked;
    } cases[] = {{"a plain file, no file left to make", false}, {"a hard-linked file", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tmpfs disk(path("disk"), "size=64k,nr_inodes=4,mode=0755");
        if (!disk.mounted())
            GTEST_SKIP() << "mounting a tmpfs needs root";
        writeBytes(path("disk/old.txt"), old8k);
        if (c.hardLinked) {
            ASSERT_EQ(::link(nativeOf(path("disk/old.txt")).c_str(),
                             nativeOf(path("disk/link.txt")).c_str()),
                      0);
        }
        fillLeaving(path("disk/filler"), 0);
        if (!c.hardLinked)
            writeBytes(path("disk/last"), ""); // the last file the disk can hold
        const std::string text = std::string(32 * 1024, 'n') + "\r\n" + keptText;
        Form1->Memo1->setText(text);
        Form1->Memo1->setSelStart(keptSelStart);

        const Outcome outcome = run("Spara1", path("disk/old.txt"));
        ASSERT_TRUE(outcome.chosen);
        expectErrorBox(outcome, streamWriteError());
        EXPECT_EQ(Form1->Memo1->Text(), text);
        EXPECT_EQ(listingOf(folder()), outcome.atCommand);
        EXPECT_EQ(readBytes(path("disk/old.txt")), old8k);
    }
}

TEST_F(DiskFaults, AReadOnlyDiskIsNotWritten)
{
    Tmpfs disk(path("disk"), "size=512k,mode=0755");
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    writeBytes(path("disk/old.txt"), oldBytes);
    ASSERT_TRUE(disk.makeReadOnly());
    for (const char* name : {"old.txt", "new.txt"}) {
        SCOPED_TRACE(name);
        const QString target = path("disk/" + QLatin1String(name));
        const Outcome outcome = run("Spara1", target);
        ASSERT_TRUE(outcome.chosen);
        expectErrorBox(outcome, cannotCreate(target));
        expectDocumentKept();
        EXPECT_EQ(listingOf(folder()), outcome.atCommand);
    }
    EXPECT_EQ(readBytes(path("disk/old.txt")), oldBytes);
}

// A folder that takes no new file. A file in it that the user may write is written in place,
// there being no way to replace it; one that the user may not write, and a new one, fail.
class LockedFolder : public RobustWindow {
protected:
    void SetUp() override
    {
        RobustWindow::SetUp();
        ASSERT_TRUE(QDir().mkdir(path("locked")));
        writeBytes(locked("theirs.txt"), oldBytes);
        writeBytes(locked("shared.txt"), oldBytes);
        writeBytes(locked("private.txt"), oldBytes);
        setMode(locked("theirs.txt"), 0444);
        setMode(locked("shared.txt"), 0666);
        setMode(locked("private.txt"), 0000);
        setMode(path("locked"), 0555);
    }
    void TearDown() override
    {
        setMode(path("locked"), 0755); // so that the folder can be removed
        RobustWindow::TearDown();
    }

    QString locked(const char* name) const { return path("locked/" + QLatin1String(name)); }

    static void setMode(const QString& path, mode_t mode)
    {
        ASSERT_EQ(::chmod(nativeOf(path).c_str(), mode), 0);
    }
};

TEST_F(LockedFolder, SaveWritesOnlyWhatTheUserMayWrite)
{
    const struct {
        const char* name;
        const char* target;
        bool written;
    } cases[] = {
        {"a file the user may not write", "theirs.txt", false},
        {"a new file", "new.txt", false},
        {"a file anyone may write", "shared.txt", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = locked(c.target);
        Listing expected = listingOf(folder()); // read as ourselves: the user may not read it all
        Outcome outcome;
        {
            const Unprivileged user;
            if (!user.bound())
                GTEST_SKIP() << "cannot take the file-system identity of an unprivileged user";
            outcome = runWithoutListing("Spara1", target);
        }
        ASSERT_TRUE(outcome.chosen);
        expectDocumentKept();
        if (c.written) {
            EXPECT_EQ(textsOf(outcome), QStringList());
            expected["locked/" + std::string(c.target)] = "file: " + std::string(keptText);
        } else {
            expectErrorBox(outcome, cannotCreate(target));
        }
        EXPECT_EQ(listingOf(folder()), expected);
    }
}

TEST_F(LockedFolder, OpenOfAFileTheUserMayNotReadFails)
{
    const Listing before = listingOf(folder());
    Outcome outcome;
    {
        const Unprivileged user;
        if (!user.bound())
            GTEST_SKIP() << "cannot take the file-system identity of an unprivileged user";
        outcome = runWithoutListing("ppna1", locked("private.txt"));
    }
    ASSERT_TRUE(outcome.chosen);
    expectErrorBox(outcome, cannotOpen(locked("private.txt")));
    expectDocumentKept();
    EXPECT_EQ(listingOf(folder()), before);
}

} // namespace
