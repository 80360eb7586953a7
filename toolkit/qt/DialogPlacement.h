#pragma once
// Where a dialog opens: on the monitor of the active window, centred from left to right, with
// twice as much free space below it as above it. The size placed is the dialog's outer size,
// the window manager's frame included.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

QPoint dialogPlacement(QSize dialogSize, QRect monitor);

// The frame a window wears on screen: what its frame geometry adds to its geometry.
QMargins frameOf(const QWidget& window);

// Moves the dialog there, on the active window's monitor (or the primary one). A dialog the
// window manager has not framed yet is placed as if it wore the active window's frame, and
// placed again from its own frame once it wears it, for this showing.
void placeDialog(QWidget& dialog);
