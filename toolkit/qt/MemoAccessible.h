#pragma once
// The edit area as assistive tools see it: an editable, multi-line text whose characters are
// those of the screen, one "\n" for each CR LF. Reads and edits go through the edit core, so
// that an edit made by a screen reader is undoable like one typed. What one message carries is
// bounded, whatever the size of the text: an answer to text() at most 1 M characters (a tool
// asks for more piece by piece), the text of an event at most 4096.
#include <QAccessibleWidget>

#include <optional>
#include <string>

class MemoWidget;

class MemoAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit MemoAccessible(MemoWidget* widget);

    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface; its text(start, end) stands beside the widget's text(kind).
    using QAccessibleWidget::text;
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    struct Range {
        int start = -1;
        int end = -1;
    };

    MemoWidget* memo() const;
    Range shownCharacters() const;
    // The piece of text of a kind that holds character, or the one before or after that.
    Range pieceAt(int character, QAccessible::TextBoundaryType boundary) const;
    Range pieceBefore(int character, QAccessible::TextBoundaryType boundary) const;
    Range pieceAfter(int character, QAccessible::TextBoundaryType boundary) const;
    QString textOf(Range range, int* startOffset, int* endOffset) const;
    void selectCharacters(int anchor, int caret);
    // As a paste over a selection: one undoable step, the caret after the new text. One that
    // does not fit shows the error box, as a paste does, and changes nothing.
    void replaceCharacters(int start, int end, const QString& text);
    void replaceNow(int start, int end, const std::string& bytes);

    mutable std::optional<Range> shownCharacters_; // in this turn of the event loop
};

// Lets the accessibility layer make a MemoAccessible for every edit area, and tells assistive
// tools of this one's edits, caret moves and selections while one listens.
void installMemoAccessibility(MemoWidget* widget);
