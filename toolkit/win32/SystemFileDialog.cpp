/*
 * Runs the system open or save dialog from the object's settings and copies the choice back.
 * execute turns the "|" filter into the NUL-separated form and copies the starting name into a
 * large buffer. It also installs a hook that moves the dialog to dialogPlace on its owner's
 * monitor once the dialog is set up. On cancel or failure, fileName_ and filterIndex_ stay as they
 * were.
 */
#include "SystemFileDialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

namespace skrivia::win32 {
namespace {

// Long paths need more than MAX_PATH.
constexpr std::size_t nameCapacity = 32768;

// "a|b|c|d" as the dialog takes it: each part ended by a NUL, the list by one more.
std::wstring systemFilter(const std::wstring& filter)
{
    std::wstring out = filter;
    // A std::wstring can hold NULs, so "Text|*.txt" becomes "Text\0*.txt\0\0".
    std::replace(out.begin(), out.end(), L'|', L'\0');
    out += L'\0';
    out += L'\0';
    return out;
}

// The explorer-style dialog's own window is the parent of the hook's child dialog.
UINT_PTR CALLBACK placeOnOpening(HWND hookDialog, UINT message, WPARAM, LPARAM lParam)
{
    // CDN_INITDONE comes once the explorer dialog has finished setting up, when its outer size is
    // final.
    if (message != WM_NOTIFY || reinterpret_cast<const NMHDR*>(lParam)->code != CDN_INITDONE)
        return 0;
    const HWND dialog = ::GetParent(hookDialog);
    const auto* request = reinterpret_cast<const OFNOTIFYW*>(lParam)->lpOFN;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(request->hwndOwner, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT outer{};
    ::GetWindowRect(dialog, &outer);
    const POINT place = dialogPlace(monitor.rcWork, SIZE{outer.right - outer.left, outer.bottom - outer.top});
    ::SetWindowPos(dialog, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

} // namespace

POINT dialogPlace(const RECT& workArea, SIZE dialog)
{
    // A dialog wider or taller than the work area gets 0 free space and is pinned to its left or
    // top edge.
    const LONG freeWidth = std::max<LONG>(0, (workArea.right - workArea.left) - dialog.cx);
    const LONG freeHeight = std::max<LONG>(0, (workArea.bottom - workArea.top) - dialog.cy);
    // With a 1920 by 1040 work area and an 800 by 500 dialog, the free space is 1120 by 540; x is
    // 560 and y is 180, leaving 360 below, twice the space above.
    return POINT{workArea.left + freeWidth / 2, workArea.top + freeHeight / 3};
}

bool SystemFileDialog::execute(HWND owner)
{
    std::vector<wchar_t> name(nameCapacity, L'\0');
    // At most nameCapacity - 1 characters are copied, so the buffer always ends in a NUL.
    std::copy_n(fileName_.begin(), std::min(fileName_.size(), nameCapacity - 1), name.begin());
    const std::wstring filter = systemFilter(filter_);

    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = filter_.empty() ? nullptr : filter.c_str();
    // An index below 0 is passed as 0.
    request.nFilterIndex = DWORD(std::max(filterIndex_, 0));
    request.lpstrFile = name.data();
    request.nMaxFile = DWORD(name.size());
    // OFN_NOCHANGEDIR keeps the process's current directory where it was.
    request.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER | OFN_ENABLEHOOK | OFN_NOCHANGEDIR;
    request.lpfnHook = placeOnOpening;
    const BOOL chosen = kind_ == Kind::Open ? ::GetOpenFileNameW(&request) : ::GetSaveFileNameW(&request);
    if (!chosen)
        return false;
    // The buffer holds the chosen path up to its first NUL.
    fileName_ = name.data();
    filterIndex_ = int(request.nFilterIndex);
    return true;
}

} // namespace skrivia::win32
