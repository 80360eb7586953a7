/*
 * Collects every text a window can show into one list: shownTexts reads the window itself, each
 * descendant widget and each descendant action, then drops empty strings. addWidgetTexts picks the
 * texts that fit a widget's type and hands its actions and item views on, addActionTexts follows
 * an action's menu recursively, and addModelTexts reads a view's model. The same text may appear
 * more than once, since an action can be reached both from a widget's actions() and as a child
 * object.
 */
#pragma once
// Every text a window can show a user: titles, labels, buttons, tool tips, what a screen reader
// reads out, list entries and column headers, menus and the actions of every widget in it,
// shown or not at the moment (the detail view of a file dialog is hidden until chosen).
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>
#include <QWidget>

inline void addActionTexts(const QAction& action, QStringList& texts)
{
    texts << action.text() << action.toolTip() << action.statusTip() << action.whatsThis();
    // A submenu's title and each of its actions are added too, recursing through nested menus.
    if (const QMenu* menu = action.menu()) {
        texts << menu->title();
        for (const QAction* inner : menu->actions())
            addActionTexts(*inner, texts);
    }
}

inline void addModelTexts(const QAbstractItemView& view, QStringList& texts)
{
    const QAbstractItemModel* model = view.model();
    // A view with no model has nothing to add.
    if (!model)
        return;
    const QModelIndex root = view.rootIndex();
    for (int column = 0; column < model->columnCount(root); ++column)
        texts << model->headerData(column, Qt::Horizontal).toString();
    // Only rows directly under the view's root index are read; nested rows of a tree model are not
    // visited.
    for (int row = 0; row < model->rowCount(root); ++row) {
        for (int column = 0; column < model->columnCount(root); ++column) {
            const QModelIndex index = model->index(row, column, root);
            texts << index.data(Qt::DisplayRole).toString() << index.data(Qt::ToolTipRole).toString();
        }
    }
}

inline void addWidgetTexts(const QWidget& widget, QStringList& texts)
{
    texts << widget.windowTitle() << widget.toolTip() << widget.statusTip() << widget.whatsThis()
          << widget.accessibleName() << widget.accessibleDescription();
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        texts << label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        texts << button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget))
        texts << group->title();
    if (const auto* line = qobject_cast<const QLineEdit*>(&widget))
        texts << line->placeholderText();
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    }
    if (const auto* view = qobject_cast<const QAbstractItemView*>(&widget))
        addModelTexts(*view, texts);
    if (const auto* menu = qobject_cast<const QMenu*>(&widget))
        texts << menu->title();
    for (const QAction* action : widget.actions())
        addActionTexts(*action, texts);
}

inline QStringList shownTexts(const QWidget& window)
{
    QStringList texts;
    addWidgetTexts(window, texts);
    for (const QWidget* child : window.findChildren<QWidget*>())
        addWidgetTexts(*child, texts);
    for (const QAction* action : window.findChildren<QAction*>())
        addActionTexts(*action, texts);
    // Many properties are empty on most widgets; removing them leaves only the texts that are
    // actually set.
    texts.removeAll(QString());
    return texts;
}
