/*
 * Builds the right-click menu of an edit widget. Each item's label is translated and followed by a
 * tab and its keys in the platform's native text. Whether an item is enabled is asked of the edit
 * core once, when the menu is built, along with whether the clipboard offers text. Triggering an
 * item runs its command through the widget's perform, so it is guarded as other commands are.
 */
#include "MemoContextMenu.h"

#include "MemoWidget.h"
#include "edit/EditCommands.h"
#include "edit/Editor.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMimeData>


namespace {

// Looks up under the same context that the QT_TRANSLATE_NOOP markers below use, so the marked
// strings find their translations.
QString tr(const char* text)
{
    return QCoreApplication::translate("MemoContextMenu", text);
}

using skrivia::edit::EditCommand;

void addItem(MemoWidget& memo, QMenu& menu, const char* text, const QKeySequence& keys,
             EditCommand command, bool clipboardHasText)
{
    QString label = tr(text);
    if (!keys.isEmpty())
        label += QLatin1Char('\t') + keys.toString(QKeySequence::NativeText);
    QAction* action = menu.addAction(label);
    action->setEnabled(skrivia::edit::canRun(command, memo.editor(), clipboardHasText));
    // With the menu as the connection's context, the lambda stops firing once the menu is gone;
    // the widget is captured by reference, and the menu is its child.
    QObject::connect(action, &QAction::triggered, &menu,
                     [&memo, command] { memo.perform([&memo, command] { memo.run({command}); }); });
}

} // namespace

std::unique_ptr<QMenu> memoContextMenu(MemoWidget& memo)
{
    auto menu = std::make_unique<QMenu>(&memo);
    menu->setObjectName(QStringLiteral("memoContextMenu"));
    // Asked without fetching the text, which may be hundreds of megabytes.
    const QMimeData* offered = QApplication::clipboard()->mimeData();
    const bool pasteable = offered && offered->hasText();
    addItem(memo, *menu, QT_TRANSLATE_NOOP("MemoContextMenu", "&Undo"), QKeySequence::Undo, EditCommand::Undo,
            pasteable);
    addItem(memo, *menu, QT_TRANSLATE_NOOP("MemoContextMenu", "&Redo"), QKeySequence::Redo, EditCommand::Redo,
            pasteable);
    menu->addSeparator();
    addItem(memo, *menu, QT_TRANSLATE_NOOP("MemoContextMenu", "Cu&t"), QKeySequence::Cut, EditCommand::Cut,
            pasteable);
    addItem(memo, *menu, QT_TRANSLATE_NOOP("MemoContextMenu", "&Copy"), QKeySequence::Copy, EditCommand::Copy,
            pasteable);
    addItem(memo, *menu, QT_TRANSLATE_NOOP("MemoContextMenu", "&Paste"), QKeySequence::Paste,
            EditCommand::Paste, pasteable);
    addItem(memo, *menu, QT_TRANSLATE_NOOP("MemoContextMenu", "&Delete"), QKeySequence(),
            EditCommand::DeleteForward, pasteable);
    menu->addSeparator();
    addItem(memo, *menu, QT_TRANSLATE_NOOP("MemoContextMenu", "Select &All"), QKeySequence::SelectAll,
            EditCommand::SelectAll, pasteable);
    return menu;
}
