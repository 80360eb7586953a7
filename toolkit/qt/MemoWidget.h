#pragma once
// Our 8-bit edit control on Qt. The edit core holds the bytes, the undo history, the selection
// and the word-wrapped rows, and its view (edit/EditView) every rule of where things are drawn,
// what a click or the wheel does and what each row paints; this widget turns Qt's events into
// calls there, draws the plan with QPainter, and keeps the desktop's clipboards, input methods,
// timers and accessibility bridge. Its coordinates stay small at any line length, because a row
// is never wider than the widget.
#include "edit/EditView.h"
#include "edit/EditorObserver.h"
#include "edit/KeyMap.h"
#include "edit/PaintPlan.h"
#include "edit/PointerSelection.h"
#include "edit/Positions.h"

#include <QBasicTimer>
#include <QFont>
#include <QFrame>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QMenu;

class MemoWidget : public QFrame, private skrivia::edit::EditorObserver {
    Q_OBJECT
public:
    explicit MemoWidget(QWidget* parent);
    ~MemoWidget() override;

    skrivia::edit::Editor& editor() { return view_->editor(); }
    const skrivia::edit::Editor& editor() const { return view_->editor(); }
    skrivia::edit::Layout& rows() { return view_->layout(); }

    // Where the view scrolls after a change, which the editor tells the widget of: it follows
    // the caret, or goes to the start.
    void showCaret();
    void showStart();

    // What the screen shows of the whole text, one '\n' for each line break.
    QString shownText() const;

    // Where a byte is drawn, in the widget's coordinates, and the byte drawn at a point.
    QRect characterRect(skrivia::edit::ByteOffset offset);
    skrivia::edit::ByteOffset offsetAt(QPoint point);
    QRect caretRect();
    int shownRowCount() const;      // the last perhaps in part
    int fullyShownRowCount() const;
    QRect textArea() const;

    // The right-click menu, built for the state the edit area is in now.
    std::unique_ptr<QMenu> createContextMenu();

    // What comes from outside Qt's delivery to the widget (the right-click menu's actions,
    // assistive tools) runs through here, as every event runs through event(): a command that
    // fails shows the error box and leaves the text as it was, and no error reaches Qt's loop.
    void perform(const std::function<void()>& command);

    // Typed, pasted or dropped text as the bytes the edit area holds; raises "Text exceeds memo
    // capacity" for a large text that the memory cannot take.
    std::string bytesToInsert(const QString& text) const;

    // An edit command, from a key or the right-click menu; the view follows the caret.
    void run(skrivia::edit::KeyCommand command);

signals:
    // The editor's notice, whatever changed the text or the selection.
    void textChanged();
    void selectionChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void editorChanged(const skrivia::edit::EditorChange& change) noexcept override;
    void takeFontMetrics();
    void takeSize();
    // The view's pixels are its text area's; the widget's have the frame around them.
    skrivia::edit::PixelPoint inArea(QPoint point) const;
    QRect inWidget(const skrivia::edit::PixelRect& rect) const;
    void paintRow(QPainter& painter, const skrivia::edit::PaintPlan& plan, const skrivia::edit::RowPaint& row);
    void drawRowText(QPainter& painter, const skrivia::edit::PaintPlan& plan, const skrivia::edit::RowPaint& row);
    void drawPreedit(QPainter& painter, const QRect& caret);
    void handleKey(QKeyEvent* event);
    bool runKeyCommand(const QKeyEvent* event);
    void handleMousePress(QMouseEvent* event);
    void insertInput(const QString& text);
    void followDragScroll();
    void updatePrimarySelection();
    void restartBlink();
    static skrivia::edit::PointerSelection::Milliseconds now();

    std::unique_ptr<skrivia::edit::EditView> view_;
    skrivia::edit::PointerSelection pointer_;
    QFont drawFont_;     // the widget's font as the layout measures it
    QFont markFont_;     // the smaller face of a control byte's mark
    QBasicTimer blink_;
    bool caretShown_ = true;
    QBasicTimer dragScroll_;
    QBasicTimer layoutAhead_; // runs while the layout has rows to lay out ahead
    QBasicTimer paintAgain_;  // after a frame that could not be painted
    QString preedit_;    // an input method's text while it is being composed
};
