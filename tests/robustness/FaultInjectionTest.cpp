// Faults that come between a file dialog and the command's file operation: the file chosen
// vanishes or changes, the folder goes, the disk turns read-only. The command meets the file
// as it is then, says so in the error box, and changes neither the document nor anything else.
#include "Fifos.h"
#include "RobustWindow.h"
#include "Tmpfs.h"

#include "FileBytes.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <functional>
#include <string>

namespace {

using namespace std::string_literals;

class FaultAfterDialog : public RobustWindow {};

bool makeLink(const QString& target, const QString& link)
{
    return ::symlink(nativeOf(target).c_str(), nativeOf(link).c_str()) == 0;
}

// Takes away whatever is at the path, a folder and all in it or a file or a link, and puts
// something else there.
void replaceBy(const QString& path, const std::function<void()>& make)
{
    std::error_code ignored;
    std::filesystem::remove_all(nativeOf(path), ignored);
    make();
}

TEST_F(FaultAfterDialog, OpenMeetsTheFileAsItIsWhenTheDialogHasClosed)
{
    const QString chosen = path("chosen.txt");
    Fd keeper; // holds a FIFO's bytes until the load has read them
    const struct {
        const char* name;
        std::function<void()> fault;
        QString message; // empty when the file loads
        std::string loaded;
    } cases[] = {
        {"it vanished", [&] { QFile::remove(chosen); }, cannotOpen(chosen), keptText},
        {"it became a folder", [&] { replaceBy(chosen, [&] { QDir().mkdir(chosen); }); },
         cannotOpen(chosen), keptText},
        {"it became a link to nothing",
         [&] { replaceBy(chosen, [&] { makeLink(path("nothing"), chosen); }); }, cannotOpen(chosen),
         keptText},
        {"it became a link to itself",
         [&] { replaceBy(chosen, [&] { makeLink(chosen, chosen); }); }, cannotOpen(chosen),
         keptText},
        {"it grew beyond the capacity", [&] { writeBytes(chosen, std::string(5000, 'x')); },
         exceedsCapacity(), keptText},
        {"its lines grew beyond the capacity once made CR LF",
         [&] { writeBytes(chosen, std::string(600, '\n')); }, exceedsCapacity(), keptText},
        {"it was rewritten", [&] { writeBytes(chosen, "new\rbytes\n\0"s); }, QString(),
         "new\r\nbytes\r\n\0"s},
        {"it became a FIFO with some bytes in it and no writer",
         [&] {
             replaceBy(chosen, [&] { makeFifo(chosen); });
             keeper = holdReadEnd(chosen);
             fillAndClose(chosen, "from\na pipe");
         },
         QString(), "from\r\na pipe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        replaceBy(chosen, [&] { writeBytes(chosen, "what the dialog saw\r\n"); });
        Form1->Memo1->setCapacity(1000);
        Form1->Memo1->setText(keptText);
        Form1->Memo1->setSelStart(keptSelStart);

        const Outcome outcome = run("ppna1", chosen, c.fault);
        ASSERT_TRUE(outcome.chosen);
        if (c.message.isEmpty()) {
            EXPECT_EQ(textsOf(outcome), QStringList());
            EXPECT_EQ(Form1->Memo1->Text(), c.loaded);
            EXPECT_EQ(Form1->Memo1->SelStart(), 0);
        } else {
            expectErrorBox(outcome, c.message);
            expectDocumentKept();
        }
        EXPECT_EQ(listingOf(folder()), outcome.atCommand);
    }
}

TEST_F(FaultAfterDialog, SaveMeetsTheTargetAsItIsWhenTheDialogHasClosed)
{
    const QString sub = path("sub");
    const QString chosen = path("sub/chosen.txt");
    const struct {
        const char* name;
        std::function<void()> fault;
    } cases[] = {
        {"its folder vanished", [&] { QDir(sub).removeRecursively(); }},
        {"its folder became a file", [&] { replaceBy(sub, [&] { writeBytes(sub, "f"); }); }},
        {"it became a folder", [&] { replaceBy(chosen, [&] { QDir().mkdir(chosen); }); }},
        {"it became a folder with a file in it",
         [&] {
             replaceBy(chosen, [&] { QDir().mkdir(chosen); });
             writeBytes(chosen + "/inside.txt", "inside");
         }},
        {"it became a FIFO that no one reads",
         [&] { replaceBy(chosen, [&] { makeFifo(chosen); }); }},
        {"it became a link through a loop",
         [&] {
             replaceBy(chosen, [&] { makeLink(path("sub/loop"), chosen); });
             makeLink(chosen, path("sub/loop"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        replaceBy(sub, [&] { QDir().mkdir(sub); });
        writeBytes(chosen, "old text\r\n");

        const Outcome outcome = run("Spara1", chosen, c.fault);
        ASSERT_TRUE(outcome.chosen);
        expectErrorBox(outcome, cannotCreate(chosen));
        expectDocumentKept();
        EXPECT_EQ(listingOf(folder()), outcome.atCommand);
    }
}

// The disk under the target is remounted read-only from the dialog's answer, after the dialog
// took the path and before the save: the permission the dialog saw is gone.
TEST_F(FaultAfterDialog, SaveAfterTheDiskTurnedReadOnly)
{
    Tmpfs disk(path("disk"), "size=1m,mode=0755");
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const struct {
        const char* name;
        bool existing;
    } cases[] = {{"a file that is there", true}, {"a new file", false}};
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = path("disk/target" + QString::number(++round) + ".txt");
        if (c.existing)
            writeBytes(target, "old text\r\n");

        const Outcome outcome = run("Spara1", target, [&] { ASSERT_TRUE(disk.makeReadOnly()); });
        ASSERT_TRUE(outcome.chosen);
        expectErrorBox(outcome, cannotCreate(target));
        expectDocumentKept();
        EXPECT_EQ(listingOf(folder()), outcome.atCommand);
        EXPECT_EQ(QFile::exists(target), c.existing);
        ASSERT_TRUE(disk.makeWritable());
    }
}

} // namespace
