#pragma once
// The edit window's part in UI Automation: it answers WM_GETOBJECT with the window's element
// (EditAutomationElement), made when a tool first asks, and after each command tells the tools
// that listen that the text or the selection changed. Where the system has no UI Automation
// the window answers as any window does, with no element of ours.
#include "EditAutomationElement.h"
#include "edit/Document.h"
#include "edit/Positions.h"

#include <optional>

namespace skrivia::win32 {

class EditWindow;
struct AutomationApi;

class EditAutomation final : private edit::EditObserver {
public:
    EditAutomation(EditWindow& window, const AutomationApi* api);
    ~EditAutomation();
    EditAutomation(const EditAutomation&) = delete;
    EditAutomation& operator=(const EditAutomation&) = delete;

    std::optional<LRESULT> answerGetObject(WPARAM flags, LPARAM objectId);
    // After a command: the events of what it changed, raised while some tool listens.
    void tellChanges();
    // The window goes away: the element answers no more, and the system lets it go.
    void disconnect();

    // The element, made on first use; the window keeps it until it goes away.
    IRawElementProviderSimple* element();
    // The system's functions by default; a test's stand-ins, to hear what is told. Before the
    // element is made.
    void useApi(const AutomationApi* api) { api_ = api; }

private:
    void textChanged(const edit::EditEvent& event) noexcept override;

    EditWindow& window_;
    const AutomationApi* api_;
    ComPtr<EditElement> element_;
    edit::Selection told_;     // the selection the tools last heard of
    bool textChanged_ = false; // since they last heard
};

} // namespace skrivia::win32
