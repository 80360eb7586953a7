#pragma once
// Where a dialog opens: on the monitor of the active window, centred from left to right, with
// twice as much free space below it as above it.
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

QPoint dialogPlacement(QSize dialogSize, QRect monitor);

// Moves the dialog there, on the active window's monitor (or the primary one).
void placeDialog(QWidget& dialog);
