#pragma once
// What a screen reader cuts or copies goes to the clipboard as the edit area's own Ctrl+X and
// Ctrl+C put it there: every byte of the range, whatever its length, so that a paste puts back
// exactly the bytes. Qt's accessibility bridge runs a reader's cut as three steps within one
// call: it asks for the text of the range (which answers as a reader reads, with the marks
// drawn for control bytes, and at most a million characters), deletes the range, and puts the
// text it was given on the clipboard; a copy is the first step and the last. Seen within one
// turn of the event loop, that is the bridge's doing, and the clipboard then gets the range's
// own text instead.
#include <QObject>
#include <QString>

#include <optional>

class MemoWidget;

class MemoReaderClipboard : public QObject {
    Q_OBJECT
public:
    // The one of this edit area, made on first use.
    static MemoReaderClipboard& of(MemoWidget& memo);

    // The bridge asked for the characters [start, end) (end -1: to the text's end), and was
    // given answer.
    void answered(int start, int end, const QString& answer);
    // Before the characters [start, end) are deleted: when they are the ones asked for in this
    // turn, their own text is made ready for the clipboard first, so that a cut puts everything
    // it removes there or, raising that the memory cannot hold it, removes nothing and leaves
    // the clipboard empty rather than holding the bridge's part of it.
    void beforeDelete(int start, int end);

private:
    explicit MemoReaderClipboard(MemoWidget& memo);

    QString clipboardText(int start, int end) const;
    void clipboardChanged();
    void replaceClipboard(std::optional<QString> text); // once the bridge's call is done
    void forget();

    struct Asked {
        int start = 0;
        int end = 0;
        QString answer;
    };
    // A cut under way: kept until the bridge puts its part on the clipboard, even past an error
    // box's own event loop.
    struct Cut {
        QString answer;
        std::optional<QString> removed; // its own text; none when the memory could not hold it
    };
    MemoWidget& memo_;
    std::optional<Asked> asked_; // in this turn of the event loop
    std::optional<Cut> cut_;
};
