/*
 * Collects the windows to disable in one pass and then disables them, keeping the list so that the
 * destructor enables exactly those again.
 */
#include "TaskModal.h"

namespace skrivia::win32 {
namespace {

struct Search {
    HWND owner;
    std::vector<HWND>* found;
};

BOOL CALLBACK collect(HWND window, LPARAM lParam)
{
    const auto& search = *reinterpret_cast<const Search*>(lParam);
    // Windows already hidden or disabled are left out, so they stay that way afterwards.
    if (window != search.owner && ::IsWindowVisible(window) && ::IsWindowEnabled(window))
        search.found->push_back(window);
    return TRUE;
}

} // namespace

TaskModal::TaskModal(HWND owner)
{
    Search search{owner, &disabled_};
    ::EnumThreadWindows(::GetCurrentThreadId(), collect, reinterpret_cast<LPARAM>(&search));
    for (const HWND window : disabled_)
        ::EnableWindow(window, FALSE);
}

TaskModal::~TaskModal()
{
    for (const HWND window : disabled_) {
        // A window destroyed while the dialog was up is skipped.
        if (::IsWindow(window))
            ::EnableWindow(window, TRUE);
    }
}

} // namespace skrivia::win32
