#include "MemoContextMenu.h"

#include "MemoWidget.h"
#include "edit/Editor.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMimeData>

#include <functional>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("MemoContextMenu", text);
}

QAction* addItem(MemoWidget& memo, QMenu& menu, const char* text, const QKeySequence& keys,
                 bool enabled, std::function<void()> act)
{
    QString label = tr(text);
    if (!keys.isEmpty())
        label += QLatin1Char('\t') + keys.toString(QKeySequence::NativeText);
    QAction* action = menu.addAction(label);
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, &menu,
                     [&memo, act = std::move(act)] { memo.perform(act); });
    return action;
}

} // namespace

std::unique_ptr<QMenu> memoContextMenu(MemoWidget& memo)
{
    auto menu = std::make_unique<QMenu>(&memo);
    menu->setObjectName(QStringLiteral("memoContextMenu"));
    auto& editor = memo.editor();
    const bool selected = !editor.selection().empty();
    // Asked without fetching the text, which may be hundreds of megabytes.
    const QMimeData* offered = QApplication::clipboard()->mimeData();
    const bool pasteable = offered && offered->hasText();
    const bool whole = editor.selection().length() == editor.document().length();
    addItem(memo, *menu, QT_TRANSLATE_NOOP("MemoContextMenu", "&Undo"), QKeySequence::Undo, editor.canUndo(),
            [&memo] { memo.undo(); });
    addItem(memo, *menu, QT_TRANSLATE_NOOP("MemoContextMenu", "&Redo"), QKeySequence::Redo, editor.canRedo(),
            [&memo] { memo.redo(); });
    menu->addSeparator();
    addItem(memo, *menu, QT_TRANSLATE_NOOP("MemoContextMenu", "Cu&t"), QKeySequence::Cut, selected,
            [&memo] { memo.cut(); });
    addItem(memo, *menu, QT_TRANSLATE_NOOP("MemoContextMenu", "&Copy"), QKeySequence::Copy, selected,
            [&memo] { memo.copy(); });
    addItem(memo, *menu, QT_TRANSLATE_NOOP("MemoContextMenu", "&Paste"), QKeySequence::Paste, pasteable,
            [&memo] { memo.paste(); });
    addItem(memo, *menu, QT_TRANSLATE_NOOP("MemoContextMenu", "&Delete"), QKeySequence(), selected,
            [&memo] { memo.deleteSelection(); });
    menu->addSeparator();
    addItem(memo, *menu, QT_TRANSLATE_NOOP("MemoContextMenu", "Select &All"), QKeySequence::SelectAll,
            !whole && editor.document().length() > 0, [&memo] { memo.selectAll(); });
    return menu;
}
