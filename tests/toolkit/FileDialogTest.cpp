// The open and save dialogs through the real QFileDialog, answered as a user would: the filter
// entries as written, "*.*" for every file, the chosen path and entry kept for the next time,
// no extension added, no question before saving over a file, and the placement on the monitor.
#include "qt/DialogPlacement.h"
#include "FileBytes.h"
#include "ModalAnswer.h"
#include "QtPrinters.h"
#include "TFileDialog.h"
#include "TForm.h"
#include "qt/FormPlatform.h"
#include "qt/NativePath.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Entries alternate description and pattern, split by '|': two entries here, "*.txt" then "*.*".
// The component numbers them from 1, while the dialog's nameFilters() and combo count from 0.
constexpr std::string_view fileFilter = "textfiler (*.txt)|*.txt|Alla filer (*.*)|*.*";

// Counts message boxes that open, and closes each, so that a question nobody expects cannot
// hold the test.
class MessageBoxWatcher : public QObject {
public:
    // Installed on the whole application so that it sees the Show of any box, also one opened by
    // the dialog's own code. The destructor removes it again.
    MessageBoxWatcher() { qApp->installEventFilter(this); }
    ~MessageBoxWatcher() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                ++shown;
                // Queued, so the box is rejected from the event loop after its Show has been
                // handled, not from inside the Show event.
                QMetaObject::invokeMethod(box, &QMessageBox::reject, Qt::QueuedConnection);
            }
        }
        // Every event is let through; the filter only watches.
        return false;
    }
};

class FileDialogTest : public ::testing::Test {
protected:
    // The owner is shown and active before any dialog opens over it. Both components get the same
    // two entries.
    FileDialogTest()
    {
        owner.resize(200, 100);
        owner.show();
        owner.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&owner));
        openDialog.setFilter(fileFilter);
        saveDialog.setFilter(fileFilter);
    }

    QString path(const char* name) const { return QDir(dir.path()).filePath(QLatin1String(name)); }

    // Runs the dialog, handing it to the answer once it is open; the answer must close it.
    static bool execute(TFileDialog& component, std::function<void(QFileDialog&)> answer)
    {
        // Registered before Execute, which blocks in the dialog's modal loop until the answer
        // closes it. The flag then shows that the answer really ran.
        const auto answered = answerNextModal<QFileDialog>(std::move(answer));
        const bool chosen = component.Execute();
        EXPECT_TRUE(*answered);
        return chosen;
    }

    // Puts the name in the dialog's file name field, as typing over it would, and presses
    // Enter. A dialog that stays open is closed, so that the test fails rather than waits.
    static void chooseByTyping(QFileDialog& dialog, const QString& name)
    {
        // Children are looked up by their object names; a null result fails the test here.
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Return);
        // Enter chooses the file by closing the dialog. One still visible is rejected, so that
        // Execute returns.
        if (dialog.isVisible()) {
            ADD_FAILURE() << "Enter did not choose " << name.toStdString();
            dialog.reject();
        }
    }

    static QStringList comboEntries(QFileDialog& dialog)
    {
        QStringList entries;
        const auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        // A missing combo yields an empty list, which then fails the comparison.
        for (int i = 0; combo && i < combo->count(); ++i)
            entries << combo->itemText(i);
        return entries;
    }

    static int comboIndex(QFileDialog& dialog)
    {
        const auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        // -1 stands for no combo, a value no expected index matches.
        return combo ? combo->currentIndex() : -1;
    }

    // The names the dialog lists in the folder it shows.
    static QSet<QString> listed(QFileDialog& dialog)
    {
        QSet<QString> names;
        const auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
        // Only the rows under the view's root index are read, the folder being shown.
        const QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
            names.insert(model->index(row, 0, view->rootIndex()).data().toString());
        return names;
    }

    // The folder and every file written into it go when the fixture is destroyed.
    QTemporaryDir dir;
    // A form that is never built: the window the dialogs open over.
    TForm form{"TForm", EmbeddedForm{}};
    // Members are initialised in declaration order, so form exists before owner is taken from it
    // and before the dialogs are made over it.
    QMainWindow& owner = form.platform().window();
    TOpenDialog openDialog{form};
    TSaveDialog saveDialog{form};
};

TEST_F(FileDialogTest, EntriesShowTheirDescriptionsAsWritten)
{
    QStringList entries;
    execute(openDialog, [&](QFileDialog& dialog) {
        entries = comboEntries(dialog);
        dialog.reject();
    });
    // The combo shows each description exactly as the filter string wrote it, pattern text
    // included.
    EXPECT_EQ(entries, QStringList({QStringLiteral("textfiler (*.txt)"),
                                    QStringLiteral("Alla filer (*.*)")}));
}

TEST_F(FileDialogTest, EachEntryListsTheFilesItsPatternMatches)
{
    writeBytes(path("README"), "no dot");
    writeBytes(path("a.txt"), "text");
    writeBytes(path("b.html"), "html");
    // The file name decides the folder the dialog opens in. Entry 2, "*.*", is the one shown
    // first.
    openDialog.setFileName(nativePath(path("a.txt")));
    openDialog.setFilterIndex(2);
    const QSet<QString> all = {QStringLiteral("README"), QStringLiteral("a.txt"),
                               QStringLiteral("b.html")};
    const QSet<QString> text = {QStringLiteral("a.txt")};
    bool listedAll = false;
    bool listedText = false;
    execute(openDialog, [&](QFileDialog& dialog) {
        // The listing fills in after the dialog opens, so each check is polled until it matches or
        // qWaitFor times out.
        listedAll = QTest::qWaitFor([&] { return listed(dialog) == all; });
        // Index 0 is the "*.txt" entry.
        dialog.selectNameFilter(dialog.nameFilters().at(0));
        listedText = QTest::qWaitFor([&] { return listed(dialog) == text; });
        dialog.reject();
    });
    EXPECT_TRUE(listedAll) << "\"*.*\" lists every file, also one without a dot";
    EXPECT_TRUE(listedText);
}

TEST_F(FileDialogTest, ChosenFileComesBackAsItsFullPath)
{
    writeBytes(path("chosen.txt"), "x");
    // The starting name is in the same folder. The full path typed replaces it, and FileName()
    // gives it back in native form.
    openDialog.setFileName(nativePath(path("elsewhere.txt")));
    const bool chosen = execute(
        openDialog, [&](QFileDialog& dialog) { chooseByTyping(dialog, path("chosen.txt")); });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(openDialog.FileName(), nativePath(path("chosen.txt")));
}

TEST_F(FileDialogTest, TypedNameIsTakenInTheFolderShown)
{
    // A bare name is resolved against the folder of the starting file, first.txt.
    openDialog.setFileName(nativePath(path("first.txt")));
    const bool chosen = execute(openDialog, [&](QFileDialog& dialog) {
        chooseByTyping(dialog, QStringLiteral("second.txt"));
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(openDialog.FileName(), nativePath(path("second.txt")));
}

TEST_F(FileDialogTest, CancelKeepsFileNameAndFilterIndex)
{
    openDialog.setFileName(nativePath(path("kept.txt")));
    openDialog.setFilterIndex(2);
    const bool chosen = execute(openDialog, [&](QFileDialog& dialog) {
        // A changed entry and name before Cancel must reach neither FileName() nor FilterIndex().
        dialog.selectNameFilter(dialog.nameFilters().at(0));
        dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QStringLiteral("other.txt"));
        dialog.reject();
    });
    EXPECT_FALSE(chosen);
    EXPECT_EQ(openDialog.FileName(), nativePath(path("kept.txt")));
    EXPECT_EQ(openDialog.FilterIndex(), 2);
}

TEST_F(FileDialogTest, NextShowingOffersTheLastPathAndEntry)
{
    writeBytes(path("last.html"), "x");
    // A fresh component starts on entry 1.
    ASSERT_EQ(openDialog.FilterIndex(), 1);
    ASSERT_TRUE(execute(openDialog, [&](QFileDialog& dialog) {
        // nameFilters() index 1 is the component's entry 2.
        dialog.selectNameFilter(dialog.nameFilters().at(1));
        chooseByTyping(dialog, path("last.html"));
    }));
    EXPECT_EQ(openDialog.FilterIndex(), 2);

    QStringList offered;
    QString typed;
    int entry = -1;
    execute(openDialog, [&](QFileDialog& dialog) {
        // On the second showing the dialog offers the full path, the field holds only the name,
        // and the combo is at 0-based index 1, which is entry 2.
        offered = dialog.selectedFiles();
        typed = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        entry = comboIndex(dialog);
        dialog.reject();
    });
    EXPECT_EQ(offered, QStringList(path("last.html")));
    EXPECT_EQ(typed, QStringLiteral("last.html"));
    EXPECT_EQ(entry, 1);
}

TEST_F(FileDialogTest, EachDialogKeepsItsOwnEntry)
{
    // Choosing an entry in the save dialog must leave the open dialog's entry at 1.
    ASSERT_TRUE(execute(saveDialog, [&](QFileDialog& dialog) {
        dialog.selectNameFilter(dialog.nameFilters().at(1));
        chooseByTyping(dialog, path("saved"));
    }));
    EXPECT_EQ(saveDialog.FilterIndex(), 2);
    EXPECT_EQ(openDialog.FilterIndex(), 1);
}

TEST_F(FileDialogTest, SavedNameWithoutExtensionComesBackUnchanged)
{
    // Both entries, "*.txt" included, must leave "notes" without an added ".txt".
    for (const int entry : {1, 2}) {
        SCOPED_TRACE(entry);
        saveDialog.setFilterIndex(entry);
        saveDialog.setFileName(nativePath(path("start.txt")));
        ASSERT_TRUE(execute(saveDialog, [&](QFileDialog& dialog) {
            chooseByTyping(dialog, QStringLiteral("notes"));
        }));
        EXPECT_EQ(saveDialog.FileName(), nativePath(path("notes")));
    }
}

TEST_F(FileDialogTest, SavingOverAFileAsksNothing)
{
    writeBytes(path("exists.txt"), "old");
    // Made before the dialog runs, so that any question asked while saving is counted and closed.
    MessageBoxWatcher questions;
    const bool chosen = execute(
        saveDialog, [&](QFileDialog& dialog) { chooseByTyping(dialog, path("exists.txt")); });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(saveDialog.FileName(), nativePath(path("exists.txt")));
    EXPECT_EQ(questions.shown, 0);
}

TEST_F(FileDialogTest, DialogOpensWhereDialogPlacementPutsIt)
{
    // Both kinds of dialog are checked.
    for (TFileDialog* component :
         {static_cast<TFileDialog*>(&openDialog), static_cast<TFileDialog*>(&saveDialog)}) {
        QPoint at;
        QPoint expected;
        execute(*component, [&](QFileDialog& dialog) {
            // The frame geometry includes the window frame. Placement is compared against the
            // screen's available geometry, which leaves out panels.
            const QRect frame = dialog.frameGeometry();
            at = frame.topLeft();
            expected = dialogPlacement(frame.size(), owner.screen()->availableGeometry());
            dialog.reject();
        });
        EXPECT_EQ(at, expected);
    }
}

} // namespace
