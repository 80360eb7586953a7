#include "DialogPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

QPoint dialogPlacement(QSize dialogSize, QRect monitor)
{
    const int freeAcross = monitor.width() - dialogSize.width();
    const int freeDown = monitor.height() - dialogSize.height();
    return {monitor.left() + freeAcross / 2, monitor.top() + freeDown / 3};
}

void placeDialog(QWidget& dialog)
{
    const QWidget* active = QApplication::activeWindow();
    const QScreen* screen = active ? active->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    dialog.move(dialogPlacement(dialog.frameGeometry().size(), screen->availableGeometry()));
}
