// Another program's text offered as UTF-8 bytes (Wayland's clipboard, a drop; here the offscreen
// platform's clipboard and a drop event): converted exactly, without a UTF-16 string between,
// and weighed by its size before it is converted, so that a text the memory cannot take shows
// the box and leaves the text as it was.
#include "ErrorBoxAnswer.h"
#include "MemoFixture.h"
#include "PositionPrinters.h"

#include "text/AvailableMemory.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>

#include <functional>
#include <string>

namespace {

constexpr std::size_t MB = std::size_t(1) << 20;
const QString utf8Text = QStringLiteral("text/plain;charset=utf-8");

class DesktopPaste : public MemoTest {
protected:
    void SetUp() override
    {
        edit().setFocus();
        memo.setText("kept");
        memo.setSelStart(4);
    }

    static QMimeData* offered(const std::string& utf8)
    {
        auto* data = new QMimeData;
        const QByteArray bytes(utf8.data(), qsizetype(utf8.size()));
        data->setData(utf8Text, bytes);
        data->setData(QStringLiteral("text/plain"), bytes); // which says that it is text
        return data;
    }

    void paste(const std::string& utf8)
    {
        QApplication::clipboard()->setMimeData(offered(utf8));
        press(Qt::Key_V, Qt::ControlModifier);
    }

    void drop(const std::string& utf8)
    {
        const std::unique_ptr<QMimeData> dropped(offered(utf8));
        const QPointF at = edit().characterRect(skrivia::edit::ByteOffset(4)).center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, dropped.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&edit(), &enter);
        QDropEvent event(at, Qt::CopyAction, dropped.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&edit(), &event);
    }

    const struct Way {
        const char* name;
        std::function<void(DesktopPaste&, const std::string&)> give;
    } ways[2] = {
        {"Ctrl+V", [](DesktopPaste& test, const std::string& utf8) { test.paste(utf8); }},
        {"a drop", [](DesktopPaste& test, const std::string& utf8) { test.drop(utf8); }},
    };
};

TEST_F(DesktopPaste, UtfEightBytesAreConvertedExactly)
{
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        memo.setText("kept");
        memo.setSelStart(4);
        way.give(*this, "r\xC3\xA4k\nsm\xC3\xB6rg\xC3\xA5s \xE2\x82\xAC\r\n\xE4\xB8\xAD");
        EXPECT_EQ(memo.Text().str(), "kept"
                                     "r\xE4k\r\nsm\xF6rg\xE5s \x80\r\n?");
    }
}

TEST_F(DesktopPaste, ATextTheMemoryCannotTakeIsRefusedBeforeItIsConverted)
{
    const std::string large(8 * MB, 'a');
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const skrivia::text::MemoryFigure figure(64 * MB + 8 * MB); // 8 MB of room
        const auto shown = answerNextErrorBox();
        way.give(*this, large);
        QTRY_COMPARE(*shown, QStringLiteral("Text exceeds memo capacity."));
        EXPECT_EQ(memo.Text().str(), "kept");
        EXPECT_EQ(memo.SelStart(), 4);
    }
}

} // namespace
