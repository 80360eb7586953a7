#pragma once
// The few functions of the system's UI Automation core that the edit window calls, found in
// uiautomationcore.dll when the program runs: we have no import library for it, and a system
// without it still edits, with no provider for assistive tools.
#include "EditAutomationInterfaces.h"

namespace skrivia::win32 {

struct AutomationApi {
    LRESULT(WINAPI* returnRawElementProvider)
    (HWND, WPARAM, LPARAM, IRawElementProviderSimple*) = nullptr;
    HRESULT(WINAPI* hostProviderFromHwnd)(HWND, IRawElementProviderSimple**) = nullptr;
    HRESULT(WINAPI* raiseAutomationEvent)(IRawElementProviderSimple*, EVENTID) = nullptr;
    BOOL(WINAPI* clientsAreListening)() = nullptr;
    HRESULT(WINAPI* reservedNotSupportedValue)(IUnknown**) = nullptr;
    // Only from Windows 8 on: nullptr where the system has none.
    HRESULT(WINAPI* disconnectProvider)(IRawElementProviderSimple*) = nullptr;
};

// The functions, looked up once; nullptr when the library or one of the functions that every
// version has is missing.
const AutomationApi* automationApi();

} // namespace skrivia::win32
