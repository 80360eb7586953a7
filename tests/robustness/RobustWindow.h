#pragma once
// The main window with a document in it and a folder of the test's own, for commands that meet
// a fault. A command is run as a user runs it: its menu item, the path typed into the dialog,
// and any error box answered. What the folder held when the command began is kept, so that a
// test can tell that nothing else was touched.
#include "AppWindows.h"
#include "FolderListing.h"
#include "WindowAnswers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <string>

class RobustWindow : public AppWindows {
protected:
    static constexpr const char* keptText = "kept\r\ntext \xE5\xE4\xF6";
    static constexpr qint64 keptSelStart = 4;

    struct Outcome {
        bool chosen = false;        // the dialog took the path and the fault was made
        std::vector<SeenBox> boxes; // the error boxes shown, in order
        Listing atCommand;          // what the folder held once the fault was made
    };

    void SetUp() override
    {
        AppWindows::SetUp();
        ASSERT_TRUE(folder_.isValid());
        // Reachable by the user whom permission bits bind (see Unprivileged.h).
        QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::ReadGroup |
                                                  QFile::ExeGroup | QFile::ReadOther |
                                                  QFile::ExeOther);
        Form1->Memo1->setText(keptText);
        Form1->Memo1->setSelStart(keptSelStart);
    }

    QString folder() const { return folder_.path(); }
    QString path(const QString& name) const { return QDir(folder_.path()).filePath(name); }

    // Runs the command with this path chosen in its dialog, and the fault made once the
    // dialog has closed on it, just before the command reads or writes the file.
    Outcome run(
        const char* command, const QString& chosenPath, const std::function<void()>& fault = [] {})
    {
        return runChoosing(command, chosenPath, [&](Outcome& outcome) {
            fault();
            outcome.atCommand = listingOf(folder());
        });
    }

    // For a run that cannot read all the folder: atCommand stays empty.
    Outcome runWithoutListing(const char* command, const QString& chosenPath)
    {
        return runChoosing(command, chosenPath, [](Outcome&) {});
    }

    static QStringList textsOf(const Outcome& outcome)
    {
        QStringList texts;
        for (const SeenBox& box : outcome.boxes)
            texts << box.text;
        return texts;
    }

    // Exactly one box came, the error box with this message.
    static void expectErrorBox(const Outcome& outcome, const QString& message)
    {
        ASSERT_EQ(textsOf(outcome), QStringList{message});
        const SeenBox& box = outcome.boxes.front();
        EXPECT_EQ(box.caption, QString::fromStdString(TApplication::Title()));
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.format, Qt::PlainText);
    }

    // The document is as it was before the command: its text and its caret.
    static void expectDocumentKept()
    {
        EXPECT_EQ(Form1->Memo1->Text(), keptText);
        EXPECT_EQ(Form1->Memo1->SelStart(), keptSelStart);
    }

    static QString cannotOpen(const QString& path) { return "Cannot open file " + path + "."; }
    static QString cannotCreate(const QString& path) { return "Cannot create file " + path + "."; }
    static QString exceedsCapacity() { return QStringLiteral("Text exceeds memo capacity."); }
    static QString streamWriteError() { return QStringLiteral("Stream write error."); }

private:
    Outcome runChoosing(const char* command, const QString& chosenPath,
                        const std::function<void(Outcome&)>& atCommand)
    {
        Outcome outcome;
        ErrorBoxes boxes;
        auto chosen = choosePathThen(chosenPath, [&] { atCommand(outcome); });
        click(command);
        outcome.chosen = *chosen;
        outcome.boxes = boxes.seen();
        return outcome;
    }

    QTemporaryDir folder_;
};
