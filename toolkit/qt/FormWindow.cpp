#include "FormWindow.h"

#include <QKeyEvent>
#include <QMenuBar>
#include <QShowEvent>

FormWindow::FormWindow() : clientArea_(new QWidget(this))
{
    setCentralWidget(clientArea_);
    clientArea_->setAutoFillBackground(true);
}

void FormWindow::setDesignedWidth(int width)
{
    designedSize_.setWidth(width);
    resize(width, height());
}

void FormWindow::setDesignedHeight(int height)
{
    designedSize_.setHeight(height);
    resize(width(), height);
}

void FormWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (frameFitted_ || designedSize_.isEmpty())
        return;
    frameFitted_ = true;
    const QSize frame = frameGeometry().size() - geometry().size();
    if (!frame.isEmpty())
        resize(designedSize_ - frame);
}

// F10, the key every desktop offers for the menu bar beside Alt, opens the first menu; the
// edit area passes it on, as it is never a key of the text.
void FormWindow::keyPressEvent(QKeyEvent* event)
{
    QMenuBar* bar = menuWidget() ? menuBar() : nullptr;
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier && bar &&
        !bar->actions().isEmpty()) {
        bar->setActiveAction(bar->actions().first());
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}
