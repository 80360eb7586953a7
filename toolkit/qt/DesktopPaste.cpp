#include "DesktopPaste.h"

#include "MemoText.h"
#include "X11Selection.h"
#include "text/InputText.h"
#include "text/PastedText.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>

namespace desktop_paste {
namespace {

const QString utf8Text = QStringLiteral("text/plain;charset=utf-8");

bool owned(QClipboard::Mode mode)
{
    const QClipboard* clipboard = QApplication::clipboard();
    return mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
}

// Qt's X11 connection where the windows are on X11, the display its name is read from; the
// offscreen platform may have one too, for its own drawing, but no clipboard there.
const QNativeInterface::QX11Application* x11()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
}

std::string readX11(const QNativeInterface::QX11Application& x11, QClipboard::Mode mode,
                    std::size_t documentLength)
{
    Display* display = x11.display();
    X11Selection source(display ? XDisplayString(display) : nullptr,
                        mode == QClipboard::Selection ? "PRIMARY" : "CLIPBOARD");
    return readSelectionText(source, documentLength);
}

// UTF-8 as it came, weighed with the text it becomes before it is converted, and converted
// without a UTF-16 string between.
std::string bytesOfUtf8(const QByteArray& utf8, std::size_t documentLength)
{
    skrivia::text::PastedText text(skrivia::text::PastedEncoding::Utf8, documentLength);
    text.promise(std::size_t(utf8.size()));
    text.add(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    return text.finish();
}

std::string bytesOfMimeData(const QMimeData& data, std::size_t documentLength)
{
    // Another program's text as bytes, where it offers them: no UTF-16 string is made of it.
    if (data.formats().contains(utf8Text))
        return bytesOfUtf8(data.data(utf8Text), documentLength);
    if (!data.hasText())
        return {};
    return bytesOfText(data.text(), documentLength);
}

} // namespace

std::string offeredBytes(QClipboard::Mode mode, std::size_t documentLength)
{
    if (!owned(mode))
        if (const auto* onX11 = x11())
            return readX11(*onX11, mode, documentLength);
    const QMimeData* data = QApplication::clipboard()->mimeData(mode);
    return data ? bytesOfMimeData(*data, documentLength) : std::string();
}

std::string droppedBytes(const QMimeData& data, std::size_t documentLength)
{
    return bytesOfMimeData(data, documentLength);
}

std::string bytesOfText(const QString& text, std::size_t documentLength)
{
    skrivia::text::checkRoomToInsert(std::size_t(text.size()), documentLength);
    return memo_text::bytesFromInput(text);
}

} // namespace desktop_paste
