// A form made from its description: components by kind, properties applied, events bound to
// the form's handlers by name, every problem reported at once, and a handler's error shown in the
// error box while the program goes on.
#include "FileBytes.h"
#include "ModalAnswer.h"
#include "QtPrinters.h"
#include "TApplication.h"
#include "TForm.h"
#include "TMemo.h"
#include "TMenuItem.h"
#include "qt/FormPlatform.h"
#include "qt/MemoPlatform.h"
#include "qt/MenuPlatform.h"
#include "qt/NativePath.h"
#include "text/Error.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The handlers only count their calls, and one of them throws, so a test can tell from the
// counters which events were bound and how often they ran. The description path goes through
// nativePath before it reaches TForm.
class TTestForm : public TForm {
public:
    explicit TTestForm(const QString& descriptionPath)
        : TForm("TTestForm", nativePath(descriptionPath))
    {
    }

    int created = 0;
    int clicks = 0;
    int failedClicks = 0;

    void FormCreate() { ++created; }
    void Item1Click() { ++clicks; }
    // The counter goes up before the throw, so a test can see that the handler ran even though it
    // failed. The test below expects the markup in the message to be shown literally, with a full
    // stop added.
    void FailClick()
    {
        ++failedClicks;
        throw skrivia::text::Error("Cannot open file <b>x</b>");
    }

    // The table is static, so it is built once and shared by every TTestForm. handlerIn binds the
    // chosen member to *this. A name missing from the table is reported by the build as "TTestForm
    // has no handler ...", as EveryProblemIsReportedInOneError expects.
    std::function<void()> handler(std::string_view name) override
    {
        static const HandlerEntry<TTestForm> handlers[] = {
            {"FormCreate", &TTestForm::FormCreate},
            {"Item1Click", &TTestForm::Item1Click},
            {"FailClick", &TTestForm::FailClick},
        };
        return handlerIn(*this, name, handlers);
    }

    // Gives tests the platform's window, so they can check its title and object name and wait for
    // it to become active.
    QMainWindow& window() { return platform().window(); }
};

// Reaches the QAction behind a menu item, so a test can fire a click directly or read the shortcut
// that Qt was given.
QAction& actionOf(const TMenuItem& item)
{
    return item.platform().action();
}

// Counts the presses of one key that a widget is given.
class KeyPressCounter : public QObject {
public:
    KeyPressCounter(QObject* watched, Qt::Key key) : key_(key)
    {
        // The filter sees each event before the watched widget does.
        watched->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == key_)
            ++count;
        // Returning false passes every event on to the widget, so counting never changes what the
        // widget does.
        return false;
    }

private:
    Qt::Key key_;
};

// Item1 carries a shortcut and a counting handler, and Fail1 is bound to the throwing handler. The
// memo is the focused edit area in the shortcut test.
const char* const goodForm = R"(Form1: TTestForm
    Caption = "Test"
    Width = 300
    Height = 200
    OnCreate = FormCreate
    MainMenu1: TMainMenu
        File1: TMenuItem
            Caption = "Arkiv"
            Item1: TMenuItem
                Caption = "Html-kod"
                ShortCut = 16456
                OnClick = Item1Click
            Fail1: TMenuItem
                Caption = "Fail"
                OnClick = FailClick
    Memo1: TMemo
        Left = 0
        Top = 0
        Width = 280
        Height = 150
)";

class FormBuilderTest : public ::testing::Test {
protected:
    // A form built from the description, or the message of the error that stopped it.
    std::unique_ptr<TTestForm> build(const char* description, std::string& error)
    {
        // TTestForm reads its description from a path, so the text must be in a file before the
        // form is made.
        writeBytes(formPath(), description);
        // Construction only takes the path. A missing or bad file shows up later, in build(), as
        // MissingDescriptionIsReported shows.
        auto form = std::make_unique<TTestForm>(formPath());
        try {
            form->build();
        } catch (const skrivia::text::Error& e) {
            error = e.what();
        }
        return form;
    }
    std::unique_ptr<TTestForm> buildGood()
    {
        std::string error;
        auto form = build(goodForm, error);
        // A non-fatal check, so the form is still returned and the test goes on.
        EXPECT_EQ(error, "");
        return form;
    }
    QString formPath() const { return dir.filePath(QStringLiteral("Test.form")); }

    // Removed together with the fixture, so each test writes a fresh Test.form.
    QTemporaryDir dir;
};

TEST_F(FormBuilderTest, BuildsComponentsAndBindsTheirEvents)
{
    auto form = buildGood();
    EXPECT_EQ(form->name(), "Form1");
    EXPECT_EQ(form->window().objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(form->window().windowTitle(), QStringLiteral("Test"));
    EXPECT_EQ(form->created, 1) << "OnCreate runs once the components are made";

    auto* item = form->component<TMenuItem>("Item1");
    EXPECT_EQ(item->Caption(), "Html-kod");
    EXPECT_EQ(item->ShortCut(), 16456);
    // The description's 16456 must reach Qt as Ctrl+H.
    EXPECT_EQ(actionOf(*item).shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
    EXPECT_NE(form->component<TMemo>("Memo1"), nullptr);

    actionOf(*item).trigger();
    actionOf(*item).trigger();
    // Two triggers give exactly two clicks, so the event was bound once.
    EXPECT_EQ(form->clicks, 2);
}

TEST_F(FormBuilderTest, EveryProblemIsReportedInOneError)
{
    const char* const description = R"(Form1: TTestForm
    Caption = "Test"
    Thing1: TThing
        Left = 1
    Memo1: TMemo
        Colour = 5
        Left = "ten"
    MainMenu1: TMainMenu
        Item1: TMenuItem
            OnClick = NoSuchClick
            ShortCut = 16385
        Item2: TMenuItem
            OnHover = Item1Click
        Item3: TMenuItem
            OnClick = "Item1Click"
        Item4: TMenuItem
            OnClick = close
    Memo1: TMemo
)";
    std::string error;
    build(description, error);
    const std::string source = formPath().toStdString();
    // The build goes on past each problem and joins all of them with "\n" in line order. Unknown
    // kinds, properties and events are reported, as are bad values, a quoted handler name (Item3),
    // an identifier absent from the handler table ("close") and a repeated component name.
    EXPECT_EQ(error, source + ":3: unknown component kind TThing\n" +    //
                         source + ":6: TMemo has no property Colour\n" + //
                         source + ":7: Left: expected an integer\n" +    //
                         source + ":10: TTestForm has no handler NoSuchClick\n" + source +
                         ":11: ShortCut: no key has the shortcut value 16385\n" + source +
                         ":13: TMenuItem has no event OnHover\n" + source +
                         ":15: OnClick must name a handler\n" + //
                         source + ":17: TTestForm has no handler close\n" + //
                         source + ":18: a second component named Memo1");
}

TEST_F(FormBuilderTest, DescriptionOfAnotherFormIsReported)
{
    std::string error;
    // The kind on the first line must be the form's own class name, here TTestForm.
    build("Form1: TForm1\n", error);
    EXPECT_EQ(error, formPath().toStdString() + ":1: describes a TForm1, not a TTestForm");
}

TEST_F(FormBuilderTest, MissingDescriptionIsReported)
{
    TTestForm form(dir.filePath(QStringLiteral("absent.form")));
    EXPECT_THROW(form.build(), skrivia::text::Error);
}

TEST_F(FormBuilderTest, HandlerErrorShowsTheErrorBoxAndTheProgramGoesOn)
{
    auto form = buildGood();
    form->Show();
    // Show does not wait for the window, so the test waits for activation before firing the
    // action.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form->window()));

    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::RichText;
    qsizetype buttons = 0;
    // The box is modal and would block, so the answer is arranged before the trigger. The callback
    // records what the box shows, then presses its only button.
    const auto answered = answerNextModal<QMessageBox>([&](QMessageBox& box) {
        caption = box.windowTitle();
        text = box.text();
        icon = box.icon();
        format = box.textFormat();
        buttons = box.buttons().size();
        box.button(QMessageBox::Ok)->click();
    });

    actionOf(*form->component<TMenuItem>("Fail1")).trigger();

    ASSERT_TRUE(*answered);
    EXPECT_EQ(form->failedClicks, 1);
    EXPECT_EQ(caption, QString::fromStdString(TApplication::Title()));
    EXPECT_FALSE(caption.isEmpty());
    // The message gains a full stop, and PlainText keeps "<b>" as literal characters.
    EXPECT_EQ(text, QStringLiteral("Cannot open file <b>x</b>."));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(buttons, 1);

    actionOf(*form->component<TMenuItem>("Item1")).trigger();
    // After the failure, Item1 still reaches its handler. The count is 1 because the form is new
    // to this test.
    EXPECT_EQ(form->clicks, 1);
}

TEST_F(FormBuilderTest, MenuShortcutIsTakenBeforeTheEditAreaSeesTheKey)
{
    auto form = buildGood();
    auto* memo = form->component<TMemo>("Memo1");
    QWidget* edit = &memo->platform().edit();
    memo->setText("text");
    // With the caret at 2, a key that reached the edit area would change both the text and the
    // caret, as the plain H below does.
    memo->setSelStart(2);
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form->window()));
    memo->SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == edit; }));
    // Installed after focus is settled, so it counts only the two clicks below.
    KeyPressCounter editSaw(edit, Qt::Key_H);

    // The key is sent to the edit widget itself, yet the menu takes it as a shortcut. The click is
    // counted, the text and caret are unchanged, and the filter sees no press.
    QTest::keyClick(edit, Qt::Key_H, Qt::ControlModifier);

    EXPECT_EQ(form->clicks, 1);
    EXPECT_EQ(memo->Text(), "text");
    EXPECT_EQ(memo->SelStart(), 2);
    EXPECT_EQ(editSaw.count, 0);

    QTest::keyClick(edit, Qt::Key_H);
    EXPECT_EQ(form->clicks, 1);
    // A plain H goes in at the caret: "te" + "h" + "xt".
    EXPECT_EQ(memo->Text(), "tehxt");
    EXPECT_EQ(editSaw.count, 1);
}

} // namespace
