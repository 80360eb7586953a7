/*
 * Connects the edit window to UI Automation. The window's element is made on the first
 * WM_GETOBJECT for the root object and handed to the system. As an editor observer for its whole
 * life, this class raises text-changed and selection-changed events for that element. disconnect
 * cuts the element off from the window and the system, and the destructor calls it before leaving
 * the editor's observers.
 */
#include "EditAutomation.h"

#include "EditAutomationApi.h"
#include "EditWindow.h"
#include "edit/Editor.h"


namespace skrivia::win32 {

EditAutomation::EditAutomation(EditWindow& window, const AutomationApi* api)
    : window_(window), api_(api)
{
    window_.editor().addObserver(this);
}

EditAutomation::~EditAutomation()
{
    disconnect();
    window_.editor().removeObserver(this);
}

std::optional<LRESULT> EditAutomation::answerGetObject(WPARAM flags, LPARAM objectId)
{
    // Only the root object id is answered; any other id, or no API, leaves the message to the
    // window's default handling. The id is read as a signed 32-bit value so that -25 matches
    // however LPARAM widens it.
    if (!api_ || LONG(DWORD(objectId)) != UiaRootObjectId)
        return std::nullopt;
    return api_->returnRawElementProvider(window_.handle(), flags, objectId, element());
}

IRawElementProviderSimple* EditAutomation::element()
{
    if (!element_)
        element_ = make<EditElement>(window_, api_);
    return element_.Get();
}

void EditAutomation::editorChanged(const edit::EditorChange& change) noexcept
{
    // No events before a tool has asked for the element, nor while no tool listens.
    if (!element_ || !api_ || !api_->clientsAreListening())
        return;
    if (change.text)
        api_->raiseAutomationEvent(element_.Get(), UIA_Text_TextChangedEventId);
    if (change.selection)
        api_->raiseAutomationEvent(element_.Get(), UIA_Text_TextSelectionChangedEventId);
}

void EditAutomation::disconnect()
{
    if (!element_)
        return;
    // From here on, each call a tool still makes on the element answers that it is not available.
    element_->disconnect();
    if (api_) {
        // A null provider for the window releases what the system holds for it.
        api_->returnRawElementProvider(window_.handle(), 0, 0, nullptr);
        if (api_->disconnectProvider)
            api_->disconnectProvider(element_.Get());
    }
    element_.Reset();
}

} // namespace skrivia::win32
