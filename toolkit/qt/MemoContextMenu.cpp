#include "MemoContextMenu.h"

#include "MemoWidget.h"
#include "edit/Editor.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QKeySequence>

#include <functional>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("MemoContextMenu", text);
}

QAction* addItem(QMenu& menu, const char* text, const QKeySequence& keys, bool enabled,
                 std::function<void()> act)
{
    QString label = tr(text);
    if (!keys.isEmpty())
        label += QLatin1Char('\t') + keys.toString(QKeySequence::NativeText);
    QAction* action = menu.addAction(label);
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, &menu, std::move(act));
    return action;
}

} // namespace

std::unique_ptr<QMenu> memoContextMenu(MemoWidget& memo)
{
    auto menu = std::make_unique<QMenu>(&memo);
    menu->setObjectName(QStringLiteral("memoContextMenu"));
    auto& editor = memo.editor();
    const bool selected = !editor.selection().empty();
    const bool pasteable = !QApplication::clipboard()->text().isEmpty();
    const bool whole = editor.selection().length() == editor.document().length();
    addItem(*menu, QT_TRANSLATE_NOOP("MemoContextMenu", "&Undo"), QKeySequence::Undo, editor.canUndo(),
            [&memo] { memo.undo(); });
    addItem(*menu, QT_TRANSLATE_NOOP("MemoContextMenu", "&Redo"), QKeySequence::Redo, editor.canRedo(),
            [&memo] { memo.redo(); });
    menu->addSeparator();
    addItem(*menu, QT_TRANSLATE_NOOP("MemoContextMenu", "Cu&t"), QKeySequence::Cut, selected,
            [&memo] { memo.cut(); });
    addItem(*menu, QT_TRANSLATE_NOOP("MemoContextMenu", "&Copy"), QKeySequence::Copy, selected,
            [&memo] { memo.copy(); });
    addItem(*menu, QT_TRANSLATE_NOOP("MemoContextMenu", "&Paste"), QKeySequence::Paste, pasteable,
            [&memo] { memo.paste(); });
    addItem(*menu, QT_TRANSLATE_NOOP("MemoContextMenu", "Delete"), QKeySequence(), selected,
            [&memo] { memo.deleteSelection(); });
    menu->addSeparator();
    addItem(*menu, QT_TRANSLATE_NOOP("MemoContextMenu", "Select All"), QKeySequence::SelectAll,
            !whole && editor.document().length() > 0, [&memo] { memo.selectAll(); });
    return menu;
}
