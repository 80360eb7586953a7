#include "DialogPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

QPoint dialogPlacement(QSize dialogSize, QRect monitor)
{
    // A dialog larger than the monitor keeps its title bar and left edge on it.
    const int freeAcross = std::max(0, monitor.width() - dialogSize.width());
    const int freeDown = std::max(0, monitor.height() - dialogSize.height());
    return {monitor.left() + freeAcross / 2, monitor.top() + freeDown / 3};
}

// Asked of the window system each time: a widget's own frame geometry keeps the frame it
// knew when it was first shown, before the window manager had framed it.
QMargins frameOf(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

namespace {

bool isFramed(const QWidget& window)
{
    return !frameOf(window).isNull();
}

// The window the dialog opens over: its frame comes from the same window manager, and until a
// window is mapped X11 window managers tell nobody the frame they will give it.
const QWidget* referenceWindow(const QWidget& dialog)
{
    const QWidget* active = QApplication::activeWindow();
    if (active == &dialog)
        active = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    return active;
}

// Watches one showing of a dialog until the window manager has framed it: the first move,
// paint or activation after that finds the frame known.
class FramedPlacement : public QObject {
public:
    explicit FramedPlacement(QWidget& dialog) : QObject(&dialog), dialog_(dialog)
    {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &dialog_)
            return false;
        switch (event->type()) {
        case QEvent::Hide:
            finish();
            break;
        case QEvent::Move:
        case QEvent::Paint:
        case QEvent::WindowActivate:
            if (isFramed(dialog_)) {
                finish();
                placeDialog(dialog_);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void finish()
    {
        dialog_.removeEventFilter(this);
        deleteLater();
    }

    QWidget& dialog_;
};

} // namespace

void placeDialog(QWidget& dialog)
{
    const QWidget* reference = referenceWindow(dialog);
    const QScreen* screen = reference ? reference->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const bool framed = isFramed(dialog);
    const QMargins frame = framed ? frameOf(dialog) : reference ? frameOf(*reference) : QMargins();
    const QPoint at = dialogPlacement(dialog.size().grownBy(frame), screen->availableGeometry());
    // The inside is placed, so that no guess of Qt's about the frame comes in between.
    const QRect inside(at + QPoint(frame.left(), frame.top()), dialog.size());
    if (dialog.geometry() != inside)
        dialog.setGeometry(inside);
    if (!framed)
        new FramedPlacement(dialog); // owned by the dialog, ends itself
}
