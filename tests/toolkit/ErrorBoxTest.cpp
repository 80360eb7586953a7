// The error box and the title it carries: the full-stop rule, the title taken from the
// program's file name, and the dispatch guard that turns a handler's error into the box.
#include "ErrorBox.h"
#include "Dispatch.h"
#include "ModalAnswer.h"
#include "QtPrinters.h"
#include "TApplication.h"
#include "text/Error.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

TEST(ErrorBox, FullStopIsAddedAfterACharacterAboveIt)
{
    const struct {
        QString message;
        QString shown;
    } cases[] = {
        {QStringLiteral("Cannot open file x"), QStringLiteral("Cannot open file x.")},
        {QStringLiteral("Stream write error."), QStringLiteral("Stream write error.")},
        {QStringLiteral("a."), QStringLiteral("a.")},
        {QStringLiteral("x)"), QStringLiteral("x)")},     // ')' is below '.'
        {QStringLiteral("100%"), QStringLiteral("100%")}, // so is '%'
        {QStringLiteral("ends in -"), QStringLiteral("ends in -")},
        {QStringLiteral("?"), QStringLiteral("?.")},
        {QStringLiteral("/home/user/"), QStringLiteral("/home/user/.")}, // '/' is just above '.'
        {QStringLiteral("Cannot open file 9"), QStringLiteral("Cannot open file 9.")},
        {QString::fromUtf16(u"r\u00E4ksm\u00F6rg\u00E5s"),
         QString::fromUtf16(u"r\u00E4ksm\u00F6rg\u00E5s.")},
        {QStringLiteral(""), QStringLiteral("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        EXPECT_EQ(withFullStop(c.message), c.shown);
    }
}

TEST(ErrorBox, TitleIsTheProgramNameWithItsFirstLetterAsItStands)
{
    const struct {
        QString path;
        QString title;
    } cases[] = {
        {QStringLiteral("/usr/bin/skrivia"), QStringLiteral("skrivia")},
        {QStringLiteral("/x/PROJECT1.EXE"), QStringLiteral("Project1")},
        {QStringLiteral("/a/b.c/Name.tar.gz"), QStringLiteral("Name.tar")},
        {QStringLiteral("/opt/Skrivia"), QStringLiteral("Skrivia")},
        {QStringLiteral("relative/sKRIVIA.bin"), QStringLiteral("skrivia")},
        {QStringLiteral("Editor"), QStringLiteral("Editor")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(TApplication::titleFromProgramPath(c.path), c.title);
    }
}

// What the box showed when it was answered.
struct ShownBox {
    bool shown = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    QList<QAbstractButton*>::size_type buttons = 0;
};

std::shared_ptr<ShownBox> answerErrorBox()
{
    auto seen = std::make_shared<ShownBox>();
    answerNextModal<QMessageBox>([seen](QMessageBox& box) {
        *seen = {true,       box.windowTitle(), box.text(),
                 box.icon(), box.textFormat(),  box.buttons().size()};
        box.button(QMessageBox::Ok)->click();
    });
    return seen;
}

TEST(ErrorBox, ShowsTheMessageAsPlainTextUnderTheApplicationTitle)
{
    const auto seen = answerErrorBox();
    showErrorBox(QStringLiteral("<b>bold</b> not found"));
    ASSERT_TRUE(seen->shown);
    EXPECT_EQ(seen->caption, TApplication::Title());
    EXPECT_EQ(seen->text, QStringLiteral("<b>bold</b> not found."));
    EXPECT_EQ(seen->icon, QMessageBox::Critical);
    EXPECT_EQ(seen->format, Qt::PlainText);
    EXPECT_EQ(seen->buttons, 1);
}

TEST(ErrorBox, DispatchShowsWhatAHandlerRaisesAndReturns)
{
    const struct {
        const char* name;
        std::function<void()> handler;
        QString shown;
    } cases[] = {
        {"our error", [] { throw skrivia::text::Error("Cannot create file /x/%s"); },
         QStringLiteral("Cannot create file /x/%s.")},
        {"a library's error", [] { throw std::length_error("basic_string::_M_create"); },
         QStringLiteral("basic_string::_M_create.")},
        {"UTF-8 in the message",
         [] { throw skrivia::text::Error("Cannot open file /tmp/\xC3\xA5"); },
         QString::fromUtf16(u"Cannot open file /tmp/\u00E5.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto seen = answerErrorBox();
        dispatchGuarded(c.handler);
        ASSERT_TRUE(seen->shown);
        EXPECT_EQ(seen->text, c.shown);
        EXPECT_EQ(seen->icon, QMessageBox::Critical);
    }
}

TEST(ErrorBox, DispatchRunsAHandlerThatRaisesNothing)
{
    int ran = 0;
    dispatchGuarded([&] { ++ran; });
    EXPECT_EQ(ran, 1);
}

} // namespace
