// Sök ord: the Find dialog over the main window, driven through its real text box, check
// boxes and buttons, with the not-found box answered as a user would.
#include "ModalAnswer.h"
#include "PositionPrinters.h"
#include "QtParts.h"
#include "QtPrinters.h"
#include "TApplication.h"
#include "TMenuItem.h"
#include "Typing.h"
#include "Unit1.h"
#include "qt/DialogPlacement.h"
#include "qt/FindDialogWidget.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include "qt/MemoWidget.h"
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// A selection as byte start and length, compared whole so a failed check shows both.
struct Selection {
    qint64 start;
    qint64 length;
    bool operator==(const Selection&) const = default;
};

// Lets gtest print a Selection in a failed expectation.
void PrintTo(const Selection& s, std::ostream* out)
{
    *out << "start " << s.start << " length " << s.length;
}

// What the not-found box showed, read while it was up.
struct BoxSeen {
    bool shown = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    Qt::TextFormat labelFormat = Qt::AutoText; // of the label that draws the text
    int buttons = 0;
    // Within one pixel of the screen's centre, as answerBox measures it.
    bool centred = false;
    // Whether the key alone closed the box, before done(0) closes one that stayed.
    bool closedByKey = false;
};

// Each test gets a fresh main window, shown and active, so key clicks and focus checks reach it.
class FindCommand : public testing::Test {
protected:
    void SetUp() override
    {
        form_ = createForm<TForm1>();
        windowOf(*form_).show();
        windowOf(*form_).activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&windowOf(*form_)));
    }

    void openFind() { actionOf(*form_->component<TMenuItem>("Skord1")).trigger(); }
    FindDialogWidget& dialog() const { return dialogOf(*form_->FindDialog1); }
    TMemo& memo() const { return *form_->Memo1; }
    MemoWidget& editArea() const { return editOf(memo()); }
    Selection selection() const { return {memo().SelStart(), memo().SelLength()}; }

    void typeFindText(const QString& text) { typeText(dialog().findWhat(), text); }
    void clickFindNext() { QTest::mouseClick(dialog().findNext(), Qt::LeftButton); }

    // Opens the dialog on a fresh document with the caret at its end, and types the search.
    void prepare(const std::string& document, const QString& findText, bool matchCase)
    {
        // With the caret at the end, a search from the caret would find nothing; the cases expect
        // the first occurrence, so they show the search starting from the top.
        memo().setText(document);
        memo().setSelStart(qint64(document.size()));
        openFind();
        typeFindText(findText);
        // A click toggles, so a box left checked by an earlier case would invert the request; the
        // assert catches that.
        if (matchCase)
            QTest::mouseClick(dialog().matchCase(), Qt::LeftButton);
        ASSERT_EQ(dialog().matchCase()->isChecked(), matchCase);
    }

    // Answers the next modal box with a key and keeps what it showed.
    static std::shared_ptr<BoxSeen> answerBox(Qt::Key key = Qt::Key_Return)
    {
        auto seen = std::make_shared<BoxSeen>();
        // Reads everything while the box is up, since after the key it may be gone.
        answerNextModal<QMessageBox>([seen, key](QMessageBox& box) {
            seen->shown = true;
            seen->caption = box.windowTitle();
            seen->text = box.text();
            seen->icon = box.icon();
            seen->format = box.textFormat();
            // The label drawing the text is found by its text, so its own format is checked and
            // not only the box's setting.
            for (const QLabel* label : box.findChildren<QLabel*>()) {
                if (label->text() == box.text())
                    seen->labelFormat = label->textFormat();
            }
            seen->buttons = int(box.buttons().size());
            // One pixel either way allows for odd sizes halved.
            const QPoint offset = box.frameGeometry().center() - box.screen()->geometry().center();
            seen->centred = std::abs(offset.x()) <= 1 && std::abs(offset.y()) <= 1;
            QTest::keyClick(&box, key);
            seen->closedByKey = !box.isVisible();
            // A key that did not close the box leaves it to done(0), so the test fails on
            // closedByKey instead of hanging.
            if (box.isVisible())
                box.done(0);
        });
        return seen;
    }

    std::unique_ptr<TForm1> form_;
};

// Records any modal box that comes up while it lives, and closes it, so that a box that should
// not appear fails the test instead of hanging it.
class NoBoxExpected {
public:
    // The timer fires inside a modal box's own event loop, so it can close a box that nothing
    // answered.
    NoBoxExpected()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                appeared_ = true;
                modal->done(0);
            }
        });
        timer_.start(10);
    }
    bool appeared() const { return appeared_; }

private:
    QTimer timer_;
    bool appeared_ = false;
};

// One search: its document, typed text, the three dialog options and the selection it should give.
struct FoundCase {
    const char* name;
    std::string document;
    QString findText;
    bool matchCase;
    bool wholeWord;
    bool up;
    Selection expected;
};

TEST_F(FindCommand, SelectsTheFirstOccurrenceFromTheStart)
{
    // "whole word unread" still finds "cat" inside "concatenate" at 3, and "direction unread" with
    // Up still finds the first x at 0; "ASCII folded" matches "HäR" to "här" because H and R fold
    // and the ä is the same byte.
    const FoundCase cases[] = {
        {"folded", "Abc abc", QStringLiteral("abc"), false, false, false, {0, 3}},
        {"matched", "Abc abc", QStringLiteral("abc"), true, false, false, {4, 3}},
        {"whole word unread", "concatenate", QStringLiteral("cat"), false, true, false, {3, 3}},
        {"direction unread", "x yx", QStringLiteral("x"), false, false, true, {0, 1}},
        {"CR LF is two bytes", "a\r\nb", QStringLiteral("b"), false, false, false, {3, 1}},
        {"Swedish typed", "S\xF6k h\xE4r", QStringLiteral("här"), true, false, false, {4, 3}},
        {"ASCII folded", "S\xF6k h\xE4r", QStringLiteral("HäR"), false, false, false, {4, 3}},
    };
    for (const FoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        prepare(c.document, c.findText, c.matchCase);
        if (c.wholeWord)
            QTest::mouseClick(dialog().wholeWord(), Qt::LeftButton);
        if (c.up)
            QTest::mouseClick(dialog().up(), Qt::LeftButton);
        // Any box, the not-found box included, fails the case.
        NoBoxExpected noBox;
        clickFindNext();
        EXPECT_FALSE(noBox.appeared());
        EXPECT_EQ(selection(), c.expected);
        // After a match the edit area has focus again.
        EXPECT_TRUE(editArea().hasFocus());
        // The next case starts from a dialog as it was first opened.
        dialog().findWhat()->clear();
        dialog().matchCase()->setChecked(false);
        dialog().wholeWord()->setChecked(false);
        dialog().down()->setChecked(true);
    }
}

TEST_F(FindCommand, SwedishFindTextIsTakenFromTheCodePage)
{
    // "Sök" in the document as its byte; the typed ö must become that byte, not "?".
    prepare("S?k S\xF6k", QStringLiteral("Sök"), true);
    clickFindNext();
    // "S?k" at 0 must not match: the typed ö becomes the document's byte, so the match is the
    // second word, at 4 for 3 bytes.
    EXPECT_EQ(selection(), (Selection{4, 3}));
}

// Text copied across a line of the document comes into the box with the line break of the
// place it was copied from; it is found all the same, and the not-found box shows it as pasted.
TEST_F(FindCommand, ALineBreakPastedIntoTheSearchIsFound)
{
    const std::string document = "rad ett\r\nrad tv\xe5\r\nrad tre";
    const struct {
        const char* name;
        QString pasted;
        bool found;
    } cases[] = {
        {"LF", QStringLiteral("ett\nrad"), true},
        {"CR LF", QStringLiteral("ett\r\nrad"), true},
        {"CR", QStringLiteral("ett\rrad"), true},
        {"two breaks", QStringLiteral("ett\n\nrad"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prepare(document, QString(), false);
        QApplication::clipboard()->setText(c.pasted);
        dialog().findWhat()->paste();
        // The text box holds the pasted text unchanged, break included.
        ASSERT_EQ(dialog().findWhat()->text(), c.pasted);
        if (c.found) {
            NoBoxExpected noBox;
            clickFindNext();
            EXPECT_FALSE(noBox.appeared());
            // Each pasted break matches the document's CR LF: "ett", CR LF and "rad" give 3 + 2 +
            // 3 = 8 bytes from 4.
            EXPECT_EQ(selection(), (Selection{4, 8}));
        } else {
            // Two breaks do not match one, and the box shows the text as pasted, both breaks in
            // it.
            const auto seen = answerBox();
            clickFindNext();
            ASSERT_TRUE(seen->shown);
            EXPECT_EQ(seen->text, c.pasted + QStringLiteral(" not found"));
        }
        dialog().findWhat()->clear();
    }
}

// With match case "abc" first occurs at 4; the second Find Next selects it again, so the search
// does not go on past the selection.
TEST_F(FindCommand, FindNextTwiceSelectsTheSameOccurrence)
{
    prepare("Abc abc abc", "abc", true);
    clickFindNext();
    ASSERT_EQ(selection(), (Selection{4, 3}));
    clickFindNext();
    EXPECT_EQ(selection(), (Selection{4, 3}));
}

TEST_F(FindCommand, EnterInTheTextBoxPressesFindNext)
{
    prepare("one two", "two", false);
    // Find Next is the default button, so Enter in the text box presses it.
    EXPECT_TRUE(dialog().findNext()->isDefault());
    QTest::keyClick(dialog().findWhat(), Qt::Key_Return);
    EXPECT_EQ(selection(), (Selection{4, 3}));
}

TEST_F(FindCommand, MatchFarBelowIsScrolledIntoView)
{
    std::string document;
    // 300 lines put the needle far below the first screen; target is its byte offset.
    for (int line = 0; line < 300; ++line)
        document += "line " + std::to_string(line) + "\r\n";
    const qint64 target = qint64(document.size());
    document += "needle";
    prepare(document, "needle", false);
    // Back at the top, the needle starts out of sight, as the assert below confirms.
    memo().setSelStart(0); // back to the top of the text
    ASSERT_TRUE(editArea().characterRect(skrivia::edit::ByteOffset(std::size_t(target))).isNull())
        << "the match is shown";

    clickFindNext();
    EXPECT_EQ(selection(), (Selection{target, 6}));
    // The caret at the match lies inside the text area, so the view scrolled to it.
    EXPECT_TRUE(editArea().textArea().contains(editArea().caretRect()));
}

struct NotFoundCase {
    const char* name;
    std::string document;
    QString findText;
    bool matchCase;
};

TEST_F(FindCommand, NotFoundShowsTheErrorBoxAndLeavesTheSelection)
{
    // "ÖPPNA" does not find "öppna" without match case, as only ASCII letters fold; the CJK
    // character is outside the code page and must not turn into "?" and match "a?b"; "<b>" appears
    // in the box as typed.
    const NotFoundCase cases[] = {
        {"Swedish capitals are not folded", "\xF6ppna", QStringLiteral("ÖPPNA"), false},
        {"case matched", "Abc", QStringLiteral("abc"), true},
        {"empty document", "", QStringLiteral("xyz"), false},
        {"absent", "abc", QStringLiteral("xyz"), false},
        {"markup shown as typed", "b", QStringLiteral("<b>"), false},
        {"outside the code page", "a?b", QStringLiteral("a\u4E2Db"), false},
    };
    for (const NotFoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        prepare(c.document, c.findText, c.matchCase);
        // Selects one byte at 1 where the document has two or more (for "abc": start 1, length 1),
        // so the check sees a selection kept, not just a caret.
        memo().setSelStart(std::min<qint64>(1, qint64(c.document.size())));
        memo().setSelLength(c.document.size() > 1 ? 1 : 0);
        const Selection before = selection();

        const auto seen = answerBox();
        clickFindNext();
        ASSERT_TRUE(seen->shown);
        EXPECT_EQ(seen->text, c.findText + QStringLiteral(" not found"));
        EXPECT_EQ(seen->caption, QStringLiteral("Error"));
        EXPECT_EQ(seen->icon, QMessageBox::Critical);
        EXPECT_EQ(seen->format, Qt::PlainText);
        EXPECT_EQ(seen->labelFormat, Qt::PlainText);
        // A single button, the one that closes the box.
        EXPECT_EQ(seen->buttons, 1);
        EXPECT_TRUE(seen->centred);
        EXPECT_EQ(selection(), before);
        dialog().findWhat()->clear();
        dialog().matchCase()->setChecked(false);
    }
}

TEST_F(FindCommand, EnterAndEscBothPressTheBoxsOk)
{
    prepare("abc", "xyz", false);
    // Return, the keypad's Enter and Esc must each close the box by the key alone.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        const auto seen = answerBox(key);
        clickFindNext();
        ASSERT_TRUE(seen->shown) << key;
        EXPECT_TRUE(seen->closedByKey) << key;
    }
}

TEST_F(FindCommand, TextBoxHoldsAtMost255Characters)
{
    const std::string document(300, 'a');
    // Of 300 characters typed the box keeps 255, and FindText sends those 255 bytes, which match
    // from 0.
    prepare(document, QString(300, QLatin1Char('a')), false);
    EXPECT_EQ(dialog().findWhat()->text(), QString(255, QLatin1Char('a')));
    clickFindNext();
    EXPECT_EQ(form_->FindDialog1->FindText().utf8().size(), 255);
    EXPECT_EQ(selection(), (Selection{0, 255}));
}

TEST_F(FindCommand, FindNextIsDisabledWhileTheTextIsEmpty)
{
    memo().setText("abc");
    openFind();
    EXPECT_TRUE(dialog().findWhat()->text().isEmpty());
    EXPECT_FALSE(dialog().findNext()->isEnabled());
    typeFindText(QStringLiteral("b"));
    EXPECT_TRUE(dialog().findNext()->isEnabled());
    QTest::keyClick(dialog().findWhat(), Qt::Key_Backspace);
    EXPECT_FALSE(dialog().findNext()->isEnabled());

    // With Find Next disabled neither Enter nor a click searches: no box, the caret stays at 0 and
    // the dialog stays open.
    NoBoxExpected noBox;
    QTest::keyClick(dialog().findWhat(), Qt::Key_Return);
    clickFindNext();
    EXPECT_FALSE(noBox.appeared());
    EXPECT_EQ(selection(), (Selection{0, 0}));
    EXPECT_TRUE(dialog().isVisible());
}

TEST_F(FindCommand, StartsWithDownAndNothingElse)
{
    // Before the dialog is first opened its options hold only frDown.
    EXPECT_EQ(form_->FindDialog1->Options(), TFindOptions(frDown));
    openFind();
    EXPECT_TRUE(dialog().down()->isChecked());
    EXPECT_FALSE(dialog().up()->isChecked());
    EXPECT_FALSE(dialog().matchCase()->isChecked());
    EXPECT_FALSE(dialog().wholeWord()->isChecked());
}

TEST_F(FindCommand, OptionsAreTakenFromTheDialogJustBeforeTheSearch)
{
    prepare("abc", "b", true);
    QTest::mouseClick(dialog().wholeWord(), Qt::LeftButton);
    QTest::mouseClick(dialog().up(), Qt::LeftButton);
    EXPECT_EQ(form_->FindDialog1->FindText().utf8(), "");  // not before Find Next
    clickFindNext();
    EXPECT_EQ(form_->FindDialog1->FindText().utf8(), "b");
    // Up is chosen, so frDown is gone and only Match case and Whole word remain.
    EXPECT_EQ(form_->FindDialog1->Options(), frMatchCase | frWholeWord);
}

TEST_F(FindCommand, ReopeningKeepsTextOptionsAndPosition)
{
    prepare("abc", "b", true);
    QTest::mouseClick(dialog().up(), Qt::LeftButton);
    QTest::mouseClick(dialog().wholeWord(), Qt::LeftButton);
    // Esc hides the dialog; reopening shows the same one with the text and options it held.
    QTest::keyClick(dialog().findWhat(), Qt::Key_Escape);
    ASSERT_FALSE(dialog().isVisible());

    openFind();
    ASSERT_TRUE(dialog().isVisible());
    EXPECT_EQ(dialog().findWhat()->text(), QStringLiteral("b"));
    EXPECT_TRUE(dialog().matchCase()->isChecked());
    EXPECT_TRUE(dialog().wholeWord()->isChecked());
    EXPECT_TRUE(dialog().up()->isChecked());

    // The position moved to must outlast closing by the close box and reopening.
    const QPoint moved = dialog().pos() + QPoint(37, 23);
    dialog().move(moved);
    dialog().close(); // as the close box does
    ASSERT_FALSE(dialog().isVisible());
    openFind();
    EXPECT_EQ(dialog().pos(), moved);

    QTest::mouseClick(dialog().cancel(), Qt::LeftButton);
    EXPECT_FALSE(dialog().isVisible());
}

TEST_F(FindCommand, FirstShowingIsPlacedOnTheActiveWindowsMonitor)
{
    openFind();
    const QRect monitor = windowOf(*form_).screen()->availableGeometry();
    // The first showing goes where dialogPlacement puts a frame of that size in the main window's
    // monitor's available area.
    EXPECT_EQ(dialog().frameGeometry().topLeft(),
              dialogPlacement(dialog().frameGeometry().size(), monitor));
}

TEST_F(FindCommand, OpeningTwiceGivesOneDialogOnTop)
{
    openFind();
    // Focus goes back to the main window first, so the second open has to raise the dialog rather
    // than find it active.
    memo().SetFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&windowOf(*form_)));
    openFind();
    int shown = 0;
    for (const QWidget* window : QApplication::topLevelWidgets())
        shown += qobject_cast<const FindDialogWidget*>(window) && window->isVisible();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &dialog(); }));
    EXPECT_TRUE(dialog().findWhat()->hasFocus());
}

TEST_F(FindCommand, MainWindowCanBeEditedWhileTheDialogIsOpen)
{
    openFind();
    // The dialog is not modal, so keys reach the edit area while it is up.
    EXPECT_FALSE(dialog().isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    memo().SetFocus();
    QTest::keyClicks(&editArea(), QStringLiteral("typed"));
    EXPECT_EQ(memo().Text(), "typed");
    EXPECT_TRUE(dialog().isVisible());
}

struct Texts {
    QString title, findWhat, wholeWord, matchCase, direction, up, down, findNext, cancel;
    bool operator==(const Texts&) const = default;
};

// Prints the nine texts joined by " | " in a failed comparison.
void PrintTo(const Texts& t, std::ostream* out)
{
    *out << QStringList{t.title, t.findWhat, t.wholeWord, t.matchCase, t.direction,
                        t.up,    t.down,     t.findNext,  t.cancel}
                .join(QStringLiteral(" | "))
                .toStdString();
}

// The text box's label is the one whose buddy it is; the direction caption is the group box's
// title.
Texts shownTexts(const FindDialogWidget& dialog)
{
    QString label;
    for (const QLabel* l : dialog.findChildren<QLabel*>()) {
        if (l->buddy() == dialog.findWhat())
            label = l->text();
    }
    return {dialog.windowTitle(),
            label,
            dialog.wholeWord()->text(),
            dialog.matchCase()->text(),
            dialog.findChild<QGroupBox*>()->title(),
            dialog.up()->text(),
            dialog.down()->text(),
            dialog.findNext()->text(),
            dialog.cancel()->text()};
}

// The dialog's texts with no translation, checked again after the Swedish translator is removed.
const Texts english{"Find",       "Find what:", "Match whole word only",
                    "Match case", "Direction",  "Up",
                    "Down",       "Find Next",  "Cancel"};

TEST_F(FindCommand, SpeaksEnglishWithoutATranslation)
{
    // The tests run in the C locale, for which we ship no translation.
    openFind();
    EXPECT_EQ(shownTexts(dialog()), english);
}

TEST_F(FindCommand, SpeaksSwedishWithTheShippedTranslation)
{
    QTranslator swedish;
    ASSERT_TRUE(swedish.load(QStringLiteral(":/i18n/skrivia_sv.qm")));
    QApplication::installTranslator(&swedish);
    QCoreApplication::processEvents(); // the language change is posted
    openFind();
    EXPECT_EQ(shownTexts(dialog()),
              (Texts{"Sök", "Sök efter:", "Matcha endast hela ord", "Matcha gemener/VERSALER",
                     "Riktning", "Upp", "Ned", "Sök nästa", "Avbryt"}));
    // Removing the translator must turn the open dialog back to English once the posted change is
    // handled.
    QApplication::removeTranslator(&swedish);
    QCoreApplication::processEvents();
    EXPECT_EQ(shownTexts(dialog()), english);
}

} // namespace
