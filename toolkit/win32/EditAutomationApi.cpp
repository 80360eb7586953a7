#include "EditAutomationApi.h"

#include <optional>

namespace skrivia::win32 {
namespace {

template <typename Function> bool find(HMODULE library, const char* name, Function& function)
{
    // Through the one function pointer type that every other converts to and from.
    function =
        reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(library, name)));
    return function != nullptr;
}

std::optional<AutomationApi> load()
{
    // Only the system's own copy; it stays loaded for the program's life, since providers it
    // holds may be released late.
    const HMODULE library =
        ::LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!library)
        return std::nullopt;
    AutomationApi api;
    const bool complete =
        find(library, "UiaReturnRawElementProvider", api.returnRawElementProvider) &&
        find(library, "UiaHostProviderFromHwnd", api.hostProviderFromHwnd) &&
        find(library, "UiaRaiseAutomationEvent", api.raiseAutomationEvent) &&
        find(library, "UiaClientsAreListening", api.clientsAreListening) &&
        find(library, "UiaGetReservedNotSupportedValue", api.reservedNotSupportedValue);
    if (!complete)
        return std::nullopt;
    find(library, "UiaDisconnectProvider", api.disconnectProvider);
    return api;
}

} // namespace

const AutomationApi* automationApi()
{
    static const std::optional<AutomationApi> api = load();
    return api ? &*api : nullptr;
}

} // namespace skrivia::win32
