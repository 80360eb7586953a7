#include "EditControl.h"

#include "EditControlText.h"

#include <algorithm>

namespace skrivia::win32 {
namespace {

// The control's own procedure, kept in its user data once it is subclassed.
WNDPROC originalProcedure(HWND edit)
{
    return reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(edit, GWLP_USERDATA));
}

// The high half of a character typed in two units, until its low half comes.
wchar_t pendingHighSurrogate = 0;

// One typed unit as the control receives it: what the code page holds as it is, anything else
// as one "?" per character, a Tab not at all.
LRESULT typed(HWND edit, wchar_t unit, LPARAM keyData)
{
    const WNDPROC original = originalProcedure(edit);
    if (unit == L'\t')
        return 0;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        pendingHighSurrogate = unit;
        return 0;
    }
    const bool lowHalf = unit >= 0xDC00 && unit <= 0xDFFF;
    if (lowHalf && pendingHighSurrogate == 0)
        return 0; // half of a character whose first half went elsewhere
    pendingHighSurrogate = 0;
    // Control characters are the control's own keys: Backspace, Enter, Ctrl+Backspace and the
    // Ctrl+letter commands.
    if (unit < 0x20 || unit == 0x7F)
        return ::CallWindowProcW(original, edit, WM_CHAR, unit, keyData);
    const std::wstring units = controlTextFromInput(std::wstring_view(&unit, lowHalf ? 0 : 1));
    return ::CallWindowProcW(original, edit, WM_CHAR, units.empty() ? L'?' : units.front(), keyData);
}

// The clipboard's text through the code page, inserted as one undoable step.
LRESULT pasted(HWND edit)
{
    if (!::IsClipboardFormatAvailable(CF_UNICODETEXT) || !::OpenClipboard(edit))
        return 0;
    std::wstring text;
    if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(::GlobalLock(data))) {
            text = units;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    const std::wstring held = controlTextFromInput(text);
    ::SendMessageW(edit, EM_REPLACESEL, TRUE, LPARAM(held.c_str()));
    return 0;
}

LRESULT CALLBACK filtering(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CHAR:
    case WM_IME_CHAR:
        return typed(edit, wchar_t(wParam), lParam);
    case WM_UNICHAR:
        if (wParam == UNICODE_NOCHAR)
            return TRUE;
        if (wParam > 0xFFFF)
            return typed(edit, L'?', lParam);
        return typed(edit, wchar_t(wParam), lParam);
    case WM_PASTE:
        return pasted(edit);
    default:
        return ::CallWindowProcW(originalProcedure(edit), edit, message, wParam, lParam);
    }
}

} // namespace

EditControl::EditControl(HWND parent, int id)
    : edit_(::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN |
                                  ES_AUTOVSCROLL,
                              0, 0, 0, 0, parent, reinterpret_cast<HMENU>(INT_PTR(id)),
                              reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(parent, GWLP_HINSTANCE)),
                              nullptr))
{
    ::SetWindowLongPtrW(edit_, GWLP_USERDATA, ::GetWindowLongPtrW(edit_, GWLP_WNDPROC));
    ::SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&filtering));
    setCapacity(largestText);
}

std::string EditControl::text() const
{
    std::wstring units(std::size_t(::GetWindowTextLengthW(edit_)) + 1, L'\0');
    units.resize(std::size_t(::GetWindowTextW(edit_, units.data(), int(units.size()))));
    return bytesFromControlText(units);
}

void EditControl::setText(std::string_view bytes)
{
    ::SendMessageW(edit_, EM_SETSEL, 0, -1);
    replaceSelection(bytes);
    select(0, 0);
}

// The control would fold the typing just before into the same step of its undo: emptied first,
// its undo takes back exactly this replacement.
void EditControl::replaceSelection(std::string_view bytes)
{
    const std::wstring units = controlTextFromBytes(bytes);
    ::SendMessageW(edit_, EM_EMPTYUNDOBUFFER, 0, 0);
    ::SendMessageW(edit_, EM_REPLACESEL, TRUE, LPARAM(units.c_str()));
}

// A line break always ends a row, so only an offset just before a row's start can lie inside
// one: for any other the answer costs two messages. Only then are the characters read, up to the
// two in question. (The control's own buffer, from EM_GETHANDLE, would then belong to us and
// outlive the control.)
bool EditControl::splitsLineBreak(std::size_t offset) const
{
    if (offset == 0 || offset >= std::size_t(::GetWindowTextLengthW(edit_)))
        return false;
    const std::size_t next = offset + 1;
    const LRESULT row = ::SendMessageW(edit_, EM_LINEFROMCHAR, WPARAM(next), 0);
    if (std::size_t(::SendMessageW(edit_, EM_LINEINDEX, WPARAM(row), 0)) != next)
        return false;
    std::wstring units(next + 1, L'\0');
    units.resize(std::size_t(::GetWindowTextW(edit_, units.data(), int(units.size()))));
    return units.size() == next && units[offset - 1] == L'\r' && units[offset] == L'\n';
}

std::pair<std::size_t, std::size_t> EditControl::selection() const
{
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(edit_, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    return {start, end};
}

void EditControl::select(std::size_t start, std::size_t end)
{
    ::SendMessageW(edit_, EM_SETSEL, WPARAM(start), LPARAM(end));
    ::SendMessageW(edit_, EM_SCROLLCARET, 0, 0);
}

void EditControl::setCapacity(std::size_t bytes)
{
    ::SendMessageW(edit_, EM_SETLIMITTEXT, WPARAM(std::min(bytes, largestText)), 0);
}

} // namespace skrivia::win32
