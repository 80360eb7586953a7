#include "SystemFindDialog.h"

#include "SystemFileDialog.h"

#include <algorithm>

namespace skrivia::win32 {
namespace {

UINT findMessage()
{
    static const UINT message = ::RegisterWindowMessageW(FINDMSGSTRINGW);
    return message;
}

} // namespace

SystemFindDialog::SystemFindDialog(HWND owner) : owner_(owner)
{
    request_.lStructSize = sizeof request_;
    request_.hwndOwner = owner_;
    request_.lpstrFindWhat = buffer_;
    request_.wFindWhatLen = WORD(maxLength + 1);
}

void SystemFindDialog::setFindText(const std::wstring& text)
{
    std::size_t length = std::min(text.size(), maxLength);
    if (length < text.size() && length > 0 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF)
        --length;
    text_ = text.substr(0, length);
    std::fill(std::begin(buffer_), std::end(buffer_), L'\0');
    std::copy(text_.begin(), text_.end(), buffer_);
    if (dialog_)
        ::SetDlgItemTextW(dialog_, edt1, buffer_);
}

void SystemFindDialog::setOptions(bool down, bool wholeWord, bool matchCase)
{
    options_ = (down ? DWORD(FR_DOWN) : 0) | (wholeWord ? DWORD(FR_WHOLEWORD) : 0) |
               (matchCase ? DWORD(FR_MATCHCASE) : 0);
}

// The dialog is placed from its hook as it is made, before it is first drawn.
UINT_PTR CALLBACK SystemFindDialog::placeOnOpening(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    auto& self = *reinterpret_cast<SystemFindDialog*>(reinterpret_cast<const FINDREPLACEW*>(lParam)->lCustData);
    if (!self.lastPlace_)
        self.lastPlace_ = self.firstPlace(dialog);
    ::SetWindowPos(dialog, nullptr, self.lastPlace_->x, self.lastPlace_->y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void SystemFindDialog::show()
{
    if (!dialog_) {
        request_.Flags = (options_ & DWORD(FR_DOWN | FR_MATCHCASE | FR_WHOLEWORD)) | FR_ENABLEHOOK;
        request_.lpfnHook = &SystemFindDialog::placeOnOpening;
        request_.lCustData = reinterpret_cast<LPARAM>(this);
        openedFrom_ = ::GetActiveWindow();
        // The structure is the dialog's while it is open: it reads the text and options from
        // it now and writes them back at each press.
        dialog_ = ::FindTextW(&request_);
        if (dialog_)
            ::ShowWindow(dialog_, SW_SHOW);
    }
    if (dialog_)
        ::SetForegroundWindow(dialog_);
}

// On the monitor of the window that was active when the dialog was asked for.
POINT SystemFindDialog::firstPlace(HWND dialog) const
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(openedFrom_ ? openedFrom_ : owner_, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT outer{};
    ::GetWindowRect(dialog, &outer);
    return dialogPlace(monitor.rcWork, SIZE{outer.right - outer.left, outer.bottom - outer.top});
}

SystemFindDialog::~SystemFindDialog()
{
    // The dialog reads the structure until it is gone.
    if (dialog_)
        ::DestroyWindow(dialog_);
}

void SystemFindDialog::close()
{
    if (dialog_)
        ::SendMessageW(dialog_, WM_COMMAND, IDCANCEL, 0);
}

bool SystemFindDialog::ownerMessage(UINT message, LPARAM lParam)
{
    if (message != findMessage())
        return false;
    const auto* request = reinterpret_cast<const FINDREPLACEW*>(lParam);
    text_ = request->lpstrFindWhat;
    options_ = request->Flags;
    if (request->Flags & FR_DIALOGTERM) {
        RECT place{};
        if (dialog_ && ::GetWindowRect(dialog_, &place))
            lastPlace_ = POINT{place.left, place.top};
        dialog_ = nullptr;
        return true;
    }
    if ((request->Flags & FR_FINDNEXT) && onFind)
        onFind();
    return true;
}

bool SystemFindDialog::dialogMessage(MSG& message)
{
    return dialog_ && ::IsDialogMessageW(dialog_, &message);
}

} // namespace skrivia::win32
