// The edit area's right-click menu: a text box's seven commands, each enabled only when it can
// act, each doing what its key does, in the desktop's language.
#include "MemoFixture.h"

#include "qt/MemoContextMenu.h"

#include <QAction>
#include <QApplication>
#include <QVariant>
#include <QStringList>
#include <QMimeData>
#include <QTimer>
#include <QClipboard>
#include <QMenu>
#include <QTranslator>

#include <memory>
#include <string>
#include <vector>

namespace {

// One menu entry as the tests see it: its text up to any tab, and whether it is enabled. The
// defaulted == lets EXPECT_EQ compare whole vectors of entries.
struct Item {
    QString text;
    bool enabled;
    bool operator==(const Item&) const = default;
};

// Google Test finds this overload by argument-dependent lookup, so a failed comparison prints each
// entry as its text and on or off.
void PrintTo(const Item& item, std::ostream* out)
{
    *out << item.text.toStdString() << (item.enabled ? " (on)" : " (off)");
}

class MemoContextMenu : public MemoTest {
protected:
    std::vector<Item> items()
    {
        std::vector<Item> seen;
        // A fresh menu is built on each call, so the entries reflect the memo, undo history and
        // clipboard as they are at that moment.
        const auto menu = edit().createContextMenu();
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator())
                seen.push_back({action->text().section(QLatin1Char('\t'), 0, 0), action->isEnabled()});
        }
        return seen;
    }
    void choose(const char* english)
    {
        const auto menu = edit().createContextMenu();
        for (QAction* action : menu->actions()) {
            // Entries are matched by their English text, so choose finds nothing while a
            // translator is installed.
            if (action->text().section(QLatin1Char('\t'), 0, 0) == QLatin1String(english))
                return action->trigger();
        }
        // ADD_FAILURE is non-fatal: the test goes on, and later checks show what the missing
        // command left undone.
        ADD_FAILURE() << "no " << english << " in the menu";
    }
};

TEST_F(MemoContextMenu, EachCommandIsEnabledOnlyWhenItCanAct)
{
    // With the clipboard and the memo empty, Paste and every other command have nothing to act on.
    QApplication::clipboard()->clear();
    EXPECT_EQ(items(), (std::vector<Item>{{"&Undo", false}, {"&Redo", false}, {"Cu&t", false},
                                          {"&Copy", false}, {"&Paste", false}, {"&Delete", false},
                                          {"Select &All", false}}));
    memo.setText("ord");
    memo.setSelStart(1);
    memo.setSelLength(1);
    // Undo is enabled after setText because setText leaves an undo step; the one selected byte
    // enables Cut, Copy and Delete, and the text on the clipboard enables Paste.
    QApplication::clipboard()->setText(QStringLiteral("x"));
    EXPECT_EQ(items(), (std::vector<Item>{{"&Undo", true}, {"&Redo", false}, {"Cu&t", true},
                                          {"&Copy", true}, {"&Paste", true}, {"&Delete", true},
                                          {"Select &All", true}}));
}

TEST_F(MemoContextMenu, EachCommandDoesWhatItsKeyDoes)
{
    // Byte E5 shows as å, so bytes 4 to 6 are the selected word "två".
    memo.setText("ett tv\xE5 tre");
    memo.setSelStart(4);
    memo.setSelLength(3);
    choose("&Copy");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("två"));
    choose("Cu&t");
    EXPECT_EQ(memo.Text(), "ett  tre");
    // Paste goes in at the caret where Cut left it, between the two spaces, and restores the text.
    choose("&Paste");
    EXPECT_EQ(memo.Text(), "ett tv\xE5 tre");
    // Undo takes back only the paste, not the cut before it.
    choose("&Undo");
    EXPECT_EQ(memo.Text(), "ett  tre");
    choose("&Redo");
    EXPECT_EQ(memo.Text(), "ett tv\xE5 tre");
    choose("Select &All");
    EXPECT_EQ(memo.SelLength(), memo.byteLength());
    choose("&Delete");
    EXPECT_EQ(memo.Text(), "");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("två")); // Delete copies nothing
}

TEST_F(MemoContextMenu, SpeaksSwedishWithTheShippedTranslation)
{
    QTranslator swedish;
    ASSERT_TRUE(swedish.load(QStringLiteral(":/i18n/skrivia_sv.qm")));
    QApplication::installTranslator(&swedish);
    std::vector<QString> texts;
    for (const Item& item : items())
        texts.push_back(item.text);
    // The translator is removed before the check, so the English texts that choose matches still
    // hold if the check fails.
    QApplication::removeTranslator(&swedish);
    EXPECT_EQ(texts, (std::vector<QString>{"&Ångra", "&Gör om", "Klipp u&t", "&Kopiera",
                                           "Klistra &in", "Ta &bort", "&Markera allt"}));
}

} // namespace

namespace {

// Shift+F10 opens the right-click menu from the keyboard, as the Menu key does.
TEST_F(MemoContextMenu, ShiftF10OpensTheMenu)
{
    memo.setText("ord");
    // The flag is shared with the lambda, so it stays alive even if the timer fires after the test
    // returns.
    auto opened = std::make_shared<bool>(false);
    // The timer fires while the menu is open; closing the menu lets the key press return, so
    // opened can be checked.
    QTimer::singleShot(50, [opened] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            *opened = menu->objectName() == QStringLiteral("memoContextMenu");
            menu->close();
        }
    });
    QTest::keyClick(&edit(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(*opened);
    // The unchanged text shows that Shift+F10 opened the menu without typing anything.
    EXPECT_EQ(memo.Text(), "ord");
}

} // namespace

namespace {

// Text offered on the clipboard that counts how often its data is fetched: a menu that only
// asks whether text is there fetches none, however large the text.
class CountedText : public QMimeData {
public:
    explicit CountedText(int* fetched) : fetched_(fetched) {}
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    // formats and hasFormat answer without calling retrieveData, so asking whether text is there
    // leaves the count at zero.
    bool hasFormat(const QString& type) const override { return type == QLatin1String("text/plain"); }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override
    {
        // Every fetch of the data, of any type, adds one to the count.
        ++*fetched_;
        return type == QLatin1String("text/plain") ? QVariant(QStringLiteral("offered")) : QVariant();
    }

private:
    int* fetched_;
};

TEST_F(MemoContextMenu, TheMenuAsksOnlyWhetherTextIsOffered)
{
    int fetched = 0;
    QApplication::clipboard()->setMimeData(new CountedText(&fetched)); // the clipboard owns it
    bool pasteOn = false;
    for (const Item& item : items()) {
        if (item.text == QStringLiteral("&Paste"))
            pasteOn = item.enabled;
    }
    EXPECT_TRUE(pasteOn);
    EXPECT_EQ(fetched, 0) << "building the menu fetched the clipboard's text";
    // Clearing drops the mime data, which points at the local count, before the test returns.
    QApplication::clipboard()->clear();
}

} // namespace
