#pragma once
// The edit window's part in UI Automation: it answers WM_GETOBJECT with the window's element
// (EditAutomationElement), made when a tool first asks, and tells the tools that listen of each
// change of the text, the caret or the selection, as the editor tells of it: whatever gave the
// command (a key, the mouse, Find, the program, undo). Where the system has no UI Automation
// the window answers as any window does, with no element of ours.
#include "EditAutomationElement.h"
#include "edit/EditorObserver.h"

#include <optional>

namespace skrivia::win32 {

class EditWindow;
struct AutomationApi;

class EditAutomation final : private edit::EditorObserver {
public:
    EditAutomation(EditWindow& window, const AutomationApi* api);
    ~EditAutomation();
    EditAutomation(const EditAutomation&) = delete;
    EditAutomation& operator=(const EditAutomation&) = delete;

    std::optional<LRESULT> answerGetObject(WPARAM flags, LPARAM objectId);
    // The window goes away: the element answers no more, and the system lets it go.
    void disconnect();

    // The element, made on first use; the window keeps it until it goes away.
    IRawElementProviderSimple* element();
    // The system's functions by default; a test's stand-ins, to hear what is told. Before the
    // element is made.
    void useApi(const AutomationApi* api) { api_ = api; }

private:
    // The events of what a command changed, raised while some tool listens.
    void editorChanged(const edit::EditorChange& change) noexcept override;

    EditWindow& window_;
    const AutomationApi* api_;
    ComPtr<EditElement> element_;
};

} // namespace skrivia::win32
