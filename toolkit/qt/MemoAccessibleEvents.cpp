// How the accessibility layer finds the edit area's interface, and what it is told when the
// edit area changes. Nothing is converted or sent while no assistive tool listens.
#include "MemoAccessible.h"

#include "MemoCharacters.h"
#include "MemoText.h"
#include "MemoWidget.h"
#include "edit/Editor.h"

#include <QAccessible>

#include <algorithm>
#include <climits>

namespace {

using namespace skrivia::edit;
using namespace memo_characters;

// The most characters of text one event carries: a bus message stays small, and building it
// costs no more than a frame.
constexpr std::size_t announcedCharacters = 4096;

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

    // Called inside the document's change, which is whole by then: nothing here may raise, and
    // nothing is built in proportion to the text. An event carries at most
    // announcedCharacters of the text it is about; a tool reads the rest when it wants it.
    void textChanged(const EditEvent& event) noexcept override
    {
        const Document& document = memo_->editor().document();
        const std::size_t before = count_;
        count_ = characterCount(document);
        if (!QAccessible::isActive())
            return;
        try {
            announce(event, before);
        } catch (...) {
            // Without memory for the event a tool is not told; it reads the text anew later.
        }
    }

private:
    // The removed characters are gone from the text by now: the event keeps the first of them.
    void announce(const EditEvent& event, std::size_t before)
    {
        const Document& document = memo_->editor().document();
        const std::size_t at = characterOf(document, event.at);
        const auto removed = [&event](std::size_t) {
            return memo_text::textForReader(event.erasedStart).left(asInt(announcedCharacters));
        };
        const auto added = [&](std::size_t from, std::size_t count) {
            return textBetween(document, from, from + std::min(count, announcedCharacters));
        };
        if (event.erased > 0 && event.inserted > 0) { // the whole text replaced
            QAccessibleTextUpdateEvent update(memo_, 0, removed(before), added(0, count_));
            QAccessible::updateAccessibility(&update);
        } else if (count_ > before) {
            QAccessibleTextInsertEvent insert(memo_, asInt(at), added(at, count_ - before));
            QAccessible::updateAccessibility(&insert);
        } else if (count_ < before) {
            QAccessibleTextRemoveEvent remove(memo_, asInt(at), removed(before - count_));
            QAccessible::updateAccessibility(&remove);
        }
    }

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
