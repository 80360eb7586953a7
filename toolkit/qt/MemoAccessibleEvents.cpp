// How the accessibility layer finds the edit area's interface, and what it is told when the
// edit area changes. Nothing is converted or sent while no assistive tool listens.
#include "MemoAccessible.h"

#include "AccessibilityListening.h"

#include "MemoCharacters.h"
#include "MemoText.h"
#include "MemoWidget.h"
#include "edit/Editor.h"

#include <QAccessible>

#include <algorithm>

namespace {

using namespace skrivia::edit;
using namespace memo_characters;

// The most characters of text one event carries: a bus message stays small, and building it
// costs no more than a frame.
constexpr std::size_t announcedCharacters = 4096;

AccessibilityEventSink recorder = nullptr;

QAccessibleInterface* memoAccessibleFor(const QString& className, QObject* object)
{
    Q_UNUSED(className);
    if (auto* memo = qobject_cast<MemoWidget*>(object))
        return new MemoAccessible(memo);
    return nullptr;
}

// Each insert and erase of the document, as the characters a tool counts; the caret and the
// selection after each command that moved them, whatever gave it (a key, the mouse, Find, the
// program). A child of the widget, so it ends after the widget's editor: it watches the
// document and the editor for their whole life and never needs to leave them.
class MemoAccessibleEvents : public QObject, public EditObserver, public EditorObserver {
public:
    explicit MemoAccessibleEvents(MemoWidget* memo)
        : QObject(memo), memo_(memo), count_(characterEnd(memo->editor().document()).index()),
          selection_(memo->editor().selection())
    {
        memo->editor().document().addObserver(this);
        memo->editor().addObserver(this);
    }

    // Called inside the document's change, which is whole by then: nothing here may raise, and
    // nothing is built in proportion to the text. An event carries at most
    // announcedCharacters of the text it is about; a tool reads the rest when it wants it.
    void textChanged(const EditEvent& event) noexcept override
    {
        const Document& document = memo_->editor().document();
        const std::size_t before = count_;
        count_ = characterEnd(document).index();
        if (!assistiveToolsListen())
            return;
        try {
            announce(event, before);
        } catch (...) {
            // Without memory for the event a tool is not told; it reads the text anew later.
        }
    }

    void editorChanged(const EditorChange& change) noexcept override
    {
        if (!change.selection)
            return;
        try {
            selectionChanged();
        } catch (...) {
            // As for the text: a tool not told asks for the caret when it wants it.
        }
    }

private:
    // The removed characters are gone from the text by now: the event keeps the first of them.
    void announce(const EditEvent& event, std::size_t before)
    {
        const Document& document = memo_->editor().document();
        const ReaderCharacter at = characterOf(document, event.at);
        const auto removed = [&event] {
            return memo_text::textForReader(event.erasedStart).left(int(announcedCharacters));
        };
        const auto added = [&](ReaderCharacter from, std::size_t count) {
            return textBetween(document, from, from + std::min(count, announcedCharacters));
        };
        if (event.erased > 0 && event.inserted > 0) { // the whole text replaced
            QAccessibleTextUpdateEvent update(memo_, 0, removed(),
                                              added(ReaderCharacter(0), count_));
            tellAssistiveTools(update);
        } else if (count_ > before) {
            QAccessibleTextInsertEvent insert(memo_, asInt(at), added(at, count_ - before));
            tellAssistiveTools(insert);
        } else if (count_ < before) {
            QAccessibleTextRemoveEvent remove(memo_, asInt(at), removed());
            tellAssistiveTools(remove);
        }
    }

    void selectionChanged()
    {
        const Selection now = memo_->editor().selection();
        const Selection was = selection_;
        selection_ = now;
        if (!assistiveToolsListen() || now == was)
            return;
        const Document& document = memo_->editor().document();
        const int caret = asInt(characterOf(document, now.caret));
        if (now.caret != was.caret) {
            QAccessibleTextCursorEvent moved(memo_, caret);
            tellAssistiveTools(moved);
        }
        if (!now.empty() || !was.empty()) {
            QAccessibleTextSelectionEvent selected(memo_, asInt(characterOf(document, now.start())),
                                                   asInt(characterOf(document, now.end())));
            selected.setCursorPosition(caret);
            tellAssistiveTools(selected);
        }
    }

    MemoWidget* memo_;
    std::size_t count_; // characters before the latest edit
    Selection selection_;
};

} // namespace

bool assistiveToolsListen()
{
    return recorder || QAccessible::isActive();
}

void tellAssistiveTools(QAccessibleEvent& event)
{
    if (recorder)
        recorder(&event);
    else
        QAccessible::updateAccessibility(&event);
}

void recordAccessibilityEventsIn(AccessibilityEventSink sink)
{
    recorder = sink;
}

void installMemoAccessibility(MemoWidget* widget)
{
    static const bool installed = [] {
        QAccessible::installFactory(memoAccessibleFor);
        return true;
    }();
    Q_UNUSED(installed);
    new MemoAccessibleEvents(widget);
}
