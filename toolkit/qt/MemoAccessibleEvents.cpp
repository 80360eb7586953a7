// How the accessibility layer finds the edit area's interface, and what it is told when the
// edit area changes. Nothing is converted or sent while no assistive tool listens.
#include "MemoAccessible.h"

#include "MemoCharacters.h"
#include "MemoWidget.h"
#include "edit/Editor.h"

#include <QAccessible>

#include <algorithm>
#include <climits>

namespace {

using namespace skrivia::edit;
using namespace memo_characters;

int asInt(std::size_t value)
{
    return int(std::min<std::size_t>(value, INT_MAX));
}

QAccessibleInterface* memoAccessibleFor(const QString& className, QObject* object)
{
    Q_UNUSED(className);
    if (auto* memo = qobject_cast<MemoWidget*>(object))
        return new MemoAccessible(memo);
    return nullptr;
}

// Each insert and erase of the document, as the characters a tool counts; the caret and the
// selection after each command. A child of the widget, so it ends after the widget's editor:
// it watches the document for the document's whole life and never needs to leave it.
class MemoAccessibleEvents : public QObject, public EditObserver {
public:
    explicit MemoAccessibleEvents(MemoWidget* memo)
        : QObject(memo), memo_(memo), count_(characterCount(memo->editor().document())),
          selection_(memo->editor().selection())
    {
        memo->editor().document().addObserver(this);
        connect(memo, &MemoWidget::selectionChanged, this, [this] { selectionChanged(); });
    }

    void textChanged(const EditEvent& event) override
    {
        const Document& document = memo_->editor().document();
        const std::size_t before = count_;
        count_ = characterCount(document);
        if (!QAccessible::isActive())
            return;
        const std::size_t at = characterOf(document, event.at);
        // The removed characters are gone; a tool is told how many, as spaces.
        if (event.erased > 0 && event.inserted > 0) { // the whole text replaced
            QAccessibleTextUpdateEvent update(memo_, 0, QString(asInt(before), u' '),
                                              textBetween(document, 0, count_));
            QAccessible::updateAccessibility(&update);
        } else if (count_ > before) {
            QAccessibleTextInsertEvent insert(memo_, asInt(at),
                                              textBetween(document, at, at + count_ - before));
            QAccessible::updateAccessibility(&insert);
        } else if (count_ < before) {
            QAccessibleTextRemoveEvent remove(memo_, asInt(at),
                                              QString(asInt(before - count_), u' '));
            QAccessible::updateAccessibility(&remove);
        }
    }

private:
    void selectionChanged()
    {
        const Selection now = memo_->editor().selection();
        const Selection was = selection_;
        selection_ = now;
        if (!QAccessible::isActive() || now == was)
            return;
        const Document& document = memo_->editor().document();
        const int caret = asInt(characterOf(document, now.caret));
        if (now.caret != was.caret) {
            QAccessibleTextCursorEvent moved(memo_, caret);
            QAccessible::updateAccessibility(&moved);
        }
        if (!now.empty() || !was.empty()) {
            QAccessibleTextSelectionEvent selected(memo_, asInt(characterOf(document, now.start())),
                                                   asInt(characterOf(document, now.end())));
            selected.setCursorPosition(caret);
            QAccessible::updateAccessibility(&selected);
        }
    }

    MemoWidget* memo_;
    std::size_t count_; // characters before the latest edit
    Selection selection_;
};

} // namespace

void installMemoAccessibility(MemoWidget* widget)
{
    static const bool installed = [] {
        QAccessible::installFactory(memoAccessibleFor);
        return true;
    }();
    Q_UNUSED(installed);
    new MemoAccessibleEvents(widget);
}
