#include "DialogPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

QPoint dialogPlacement(QSize dialogSize, QRect monitor)
{
    // A dialog larger than the monitor keeps its title bar and left edge on it.
    const int freeAcross = std::max(0, monitor.width() - dialogSize.width());
    const int freeDown = std::max(0, monitor.height() - dialogSize.height());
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
