#pragma once
// A form's window on Qt: a main window whose central widget is the client area the components
// sit on. The description gives the outer size, frame included; the frame is known only once
// the window is shown, so the client size is corrected then, once.
#include <QMainWindow>
#include <QSize>

class FormWindow : public QMainWindow {
    Q_OBJECT
public:
    FormWindow();

    QWidget* clientArea() const { return clientArea_; }
    void setDesignedWidth(int width);
    void setDesignedHeight(int height);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* clientArea_;
    QSize designedSize_;       // outer size, frame included
    bool frameFitted_ = false; // the designed outer size has been applied once the frame is known
};
