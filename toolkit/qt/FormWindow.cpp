#include "FormWindow.h"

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
