#pragma once
// An edit area on a plain client area, as a form holds one, shown so that layout, scrolling and
// focus are real; and a look at what the widget displays, which is what the user sees.
#include "QtPrinters.h"
#include "TForm.h"
#include "TMemo.h"

#include "edit/Editor.h"
#include "edit/Layout.h"
#include "qt/FormPlatform.h"
#include "qt/MemoPlatform.h"
#include "qt/NativePath.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

class MemoTest : public ::testing::Test {
protected:
    MemoTest()
    {
        host.resize(320, 240);
        edit().setGeometry(0, 0, 300, 200);
        host.show();
    }

    MemoWidget& edit() const { return memo.platform().edit(); }

    // The displayed characters, one '\n' per line break.
    QString shown() const { return edit().shownText(); }

    // The caret is drawn inside the edit area.
    bool caretShown() const
    {
        const QRect caret = edit().caretRect();
        return !caret.isNull() && edit().textArea().contains(caret);
    }
    bool atTheTop() const { return edit().rows().firstShownRow() == skrivia::edit::DisplayRow{}; }

    // One key press with the text a keyboard gives it. QTest::keyClicks cannot send text
    // beyond ASCII, so this is how "\u00E5" or "\u4E2D" is typed.
    void typeCharacter(const QString& text, Qt::Key key = Qt::Key_unknown)
    {
        QTest::sendKeyEvent(QTest::Click, &edit(), key, text, Qt::NoModifier);
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&edit(), key, modifiers);
    }

    // A form that is never built: a window with a bare client area.
    TForm form{"TForm", EmbeddedForm{}};
    QMainWindow& host = form.platform().window();
    TMemo memo{form};
};

// Many lines, so that the edit area has to scroll.
inline std::string manyLines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    return text;
}
