#pragma once
// The edit widget behind TMemo. It behaves as an 8-bit edit control: whatever is typed,
// pasted or dropped that the code page cannot hold becomes "?" at once, so what the user sees
// is what a save writes.
#include <QPlainTextEdit>

class MemoEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MemoEdit(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void hideSelectionWithoutFocus();
};
