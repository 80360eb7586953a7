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
#include <string>
#include <stdexcept>

namespace {

TEST(ErrorBox, FullStopIsAddedAfterACharacterAboveIt)
{
    // The cases show the rule by byte order: ')', '%' and '-' sort below '.' and get nothing, '/'
    // and '?' sort above and get one. A text already ending in '.' gets no second one, and empty
    // stays empty. The multi-byte cases end in a UTF-8 continuation byte and are expected to get
    // the stop too.
    const struct {
        std::string message; // UTF-8
        std::string shown;
    } cases[] = {
        {"Cannot open file x", "Cannot open file x."},
        {"Stream write error.", "Stream write error."},
        {"a.", "a."},
        {"x)", "x)"},     // ')' is below '.'
        {"100%", "100%"}, // so is '%'
        {"ends in -", "ends in -"},
        {"?", "?."},
        {"/home/user/", "/home/user/."}, // '/' is just above '.'
        {"Cannot open file 9", "Cannot open file 9."},
        {"r\xC3\xA4ksm\xC3\xB6rg\xC3\xA5s", "r\xC3\xA4ksm\xC3\xB6rg\xC3\xA5s."},
        {"\xE2\x80\xA6", "\xE2\x80\xA6."}, // an ellipsis: a character in three bytes
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(withFullStop(c.message), c.shown);
    }
}

TEST(ErrorBox, TitleIsTheProgramNameWithItsFirstLetterAsItStands)
{
    // The last path part loses only its last extension ("Name.tar.gz" gives "Name.tar"). After the
    // first letter, the rest is lowered, so "PROJECT1" gives "Project1" and "sKRIVIA" gives
    // "skrivia". The last case shows the lowering reaching a two-byte UTF-8 letter.
    const struct {
        std::string path; // UTF-8
        std::string title;
    } cases[] = {
        {"/usr/bin/skrivia", "skrivia"},
        {"/x/PROJECT1.EXE", "Project1"},
        {"/a/b.c/Name.tar.gz", "Name.tar"},
        {"/opt/Skrivia", "Skrivia"},
        {"relative/sKRIVIA.bin", "skrivia"},
        {"Editor", "Editor"},
        {"/opt/\xC3\x85SKRIVI\xC3\x84", "\xC3\x85skrivi\xC3\xA4"}, // Ä lowered, Å kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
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

// Must be called before the box opens. The shared record outlives this call and is filled later,
// when the answer runs on the modal box.
std::shared_ptr<ShownBox> answerErrorBox()
{
    auto seen = std::make_shared<ShownBox>();
    // Everything is read before the click, since OK closes the box.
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
    // Markup goes in and comes back as literal text, with PlainText as the format. It gains the
    // full stop because it ends in 'd'.
    showErrorBox("<b>bold</b> not found");
    ASSERT_TRUE(seen->shown);
    EXPECT_EQ(seen->caption, QString::fromStdString(TApplication::Title()));
    EXPECT_EQ(seen->text, QStringLiteral("<b>bold</b> not found."));
    EXPECT_EQ(seen->icon, QMessageBox::Critical);
    EXPECT_EQ(seen->format, Qt::PlainText);
    EXPECT_EQ(seen->buttons, 1);
}

TEST(ErrorBox, DispatchShowsWhatAHandlerRaisesAndReturns)
{
    // A standard library exception's what() is shown like our own Error. The UTF-8 bytes arrive
    // decoded as the character U+00E5, and "%s" comes through as written.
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
        // Reaching the assertions shows that dispatchGuarded returned after the box was answered,
        // instead of letting the exception out.
        dispatchGuarded(c.handler);
        ASSERT_TRUE(seen->shown);
        EXPECT_EQ(seen->text, c.shown);
        EXPECT_EQ(seen->icon, QMessageBox::Critical);
    }
}

TEST(ErrorBox, DispatchRunsAHandlerThatRaisesNothing)
{
    // Counts runs so that a handler run twice, or not at all, fails.
    int ran = 0;
    dispatchGuarded([&] { ++ran; });
    EXPECT_EQ(ran, 1);
}

} // namespace
