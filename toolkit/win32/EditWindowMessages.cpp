// The edit window's procedure: the system's messages to their handlers, and the messages that
// other programs and tools send a text box, answered in the code page's Unicode form. What is
// asked costs what it asks for: the text is read from the buffer where it lies.
#include "EditWindow.h"

#include "EditAutomation.h"
#include "EditWindowText.h"
#include "edit/EditCommands.h"
#include "edit/Editor.h"
#include "edit/Layout.h"
#include "text/Error.h"
#include "text/InputText.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>

namespace skrivia::win32 {

using namespace skrivia::edit;

namespace {

constexpr UINT_PTR dragTimer = 1;
constexpr UINT_PTR layoutAheadTimer = 2;
constexpr UINT_PTR paintAgainTimer = 3;
constexpr UINT paintAgainAfter = 100; // milliseconds after a frame dropped for want of memory

std::u16string_view unitsOf(LPARAM text)
{
    const auto* units = reinterpret_cast<const char16_t*>(text);
    return units ? std::u16string_view(units) : std::u16string_view();
}

// A text box's offsets are 32-bit; a text beyond 4 GB answers its limit.
DWORD small(ByteOffset offset)
{
    return DWORD(std::min<std::size_t>(offset.index(), 0xFFFFFFFF));
}

// EM_SETSEL's offsets: -1 for the end of the text.
ByteOffset offsetOf(WPARAM value, const Editor& editor)
{
    const auto offset = static_cast<LONG_PTR>(value);
    return offset < 0 ? editor.document().length() : ByteOffset(std::size_t(offset));
}

} // namespace

LRESULT EditWindow::respond(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (const auto refused = refusedWhileHeld(message, wParam))
        return *refused;
    if (const auto answered = textBoxMessage(message, wParam, lParam))
        return *answered;
    switch (message) {
    case WM_PAINT:
        paint();
        layOutAheadWhenIdle();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the painting covers every pixel
    case WM_SIZE:
        resized();
        ::InvalidateRect(window_, nullptr, FALSE);
        return 0;
    case WM_SETFOCUS:
        focusGained();
        return 0;
    case WM_KILLFOCUS:
        focusLost();
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        if (keyDown(wParam))
            return 0;
        break;
    case WM_CHAR:
        typed(wchar_t(wParam));
        return 0;
    case WM_SYSCHAR:
        if (systemTyped(wchar_t(wParam)))
            return 0;
        break;
    case WM_UNICHAR:
        if (wParam == UNICODE_NOCHAR)
            return TRUE;
        typed(wParam > 0xFFFF ? L'?' : wchar_t(wParam));
        return 0;
    case WM_IME_STARTCOMPOSITION:
        placeCompositionWindow();
        break;
    case WM_IME_COMPOSITION:
        if (lParam & GCS_RESULTSTR) {
            imeComposition(lParam);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        mouseDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam);
        return 0;
    case WM_LBUTTONDBLCLK:
        doubleClick(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_MOUSEMOVE:
        if (pointer_.dragging())
            dragTo(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        dragEnded(message == WM_LBUTTONUP);
        return 0;
    case WM_TIMER:
        if (wParam == dragTimer)
            dragScroll();
        else if (wParam == layoutAheadTimer)
            layOutAheadSlice();
        else if (wParam == paintAgainTimer) {
            ::KillTimer(window_, paintAgainTimer);
            resized();
            ::InvalidateRect(window_, nullptr, FALSE);
        }
        return 0;
    case WM_MOUSEWHEEL:
        wheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_CONTEXTMENU:
        contextMenu(lParam);
        return 0;
    case WM_GETOBJECT:
        if (const auto element = automation_->answerGetObject(wParam, lParam))
            return *element;
        break;
    case WM_DESTROY:
        automation_->disconnect();
        break;
    default:
        break;
    }
    return ::DefWindowProcW(window_, message, wParam, lParam);
}

// The messages that change the text, the selection or the view's work ahead, answered as
// refused while the window holds still. Another program's SendMessage reaches the window even
// while the long work answers only its own window's messages, and a change then would move
// the bytes the work is reading.
std::optional<LRESULT> EditWindow::refusedWhileHeld(UINT message, WPARAM wParam) const
{
    if (!heldStill_)
        return std::nullopt;
    switch (message) {
    case WM_UNICHAR:
        return wParam == UNICODE_NOCHAR ? std::nullopt : std::optional<LRESULT>(0);
    case WM_TIMER:
        // The work ahead may move the bytes; it comes again. The others only scroll or paint.
        return wParam == layoutAheadTimer ? std::optional<LRESULT>(0) : std::nullopt;
    case WM_SETTEXT:
        return FALSE;
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_IME_COMPOSITION:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_CONTEXTMENU:
    case EM_SETSEL:
    case EM_REPLACESEL:
    case EM_UNDO:
    case WM_UNDO:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case EM_SETLIMITTEXT:
        return 0;
    default:
        return std::nullopt;
    }
}

// What a message raised, caught once for the whole procedure. A change asked for (a key, the
// mouse, a paste, WM_SETTEXT, EM_REPLACESEL, ...) that fails shows the error box, the text,
// the caret and the undo history as they were. What the system or another program only asks
// (a paint, a size, the text, the selection, the lines) and fails answers nothing and shows
// nothing: a frame dropped is painted again a little later.
LRESULT EditWindow::failed(UINT message, WPARAM wParam, LPARAM lParam, std::exception_ptr error) noexcept
{
    switch (message) {
    case WM_PAINT:
    case WM_SIZE:
        ::SetTimer(window_, paintAgainTimer, paintAgainAfter, nullptr);
        return 0;
    case WM_GETTEXT:
        if (wParam > 0 && lParam)
            *reinterpret_cast<wchar_t*>(lParam) = L'\0';
        return 0;
    case WM_GETTEXTLENGTH:
    case WM_GETOBJECT:
    case EM_GETSEL:
    case EM_GETLINECOUNT:
    case EM_GETLIMITTEXT:
    case EM_CANUNDO:
        return 0;
    default:
        break;
    }
    try {
        guard_([&error] { text::refusingWhatMemoryCannotHold([&error] { std::rethrow_exception(error); }); });
    } catch (...) {
        // Not even the error box could be had: the change is refused, and nothing more.
    }
    return 0;
}

// WM_TIMER comes only when no other message waits, so the work ahead (the rows a jump needs) is
// done while the user does nothing, a slice at a time, once the user has paused after the last
// change shown.
void EditWindow::layOutAheadWhenIdle()
{
    if (view_->hasIdleWork())
        ::SetTimer(window_, layoutAheadTimer, UINT(EditView::idlePauseMilliseconds), nullptr);
}

void EditWindow::layOutAheadSlice()
{
    if (view_->idleSlice())
        ::SetTimer(window_, layoutAheadTimer, USER_TIMER_MINIMUM, nullptr);
    else
        ::KillTimer(window_, layoutAheadTimer);
}

std::optional<LRESULT> EditWindow::textBoxMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    Editor& editor = this->editor();
    switch (message) {
    case WM_GETTEXTLENGTH:
        return LRESULT(std::min<std::size_t>(editor.document().size(), 0x7FFFFFFF));
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam)
            return 0;
        const ByteOffset end(std::min<std::size_t>(editor.document().size(), wParam - 1));
        auto* out = reinterpret_cast<wchar_t*>(lParam);
        const std::wstring units = windowTextFromBytes(editor.text().copy(ByteOffset(), end));
        std::memcpy(out, units.data(), units.size() * sizeof(wchar_t));
        out[units.size()] = L'\0';
        return LRESULT(units.size());
    }
    case WM_SETTEXT:
        editor.setText(text::bytesFromInput(unitsOf(lParam)));
        showStart();
        return TRUE;
    case EM_GETSEL: {
        const DWORD start = small(editor.selection().start());
        const DWORD end = small(editor.selection().end());
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = start;
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = end;
        return LRESULT(MAKELONG(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF)));
    }
    case EM_SETSEL: {
        if (static_cast<LONG_PTR>(wParam) == -1) { // -1 keeps the caret and clears the selection
            const ByteOffset caret = editor.selection().caret;
            editor.select(caret, caret);
        } else {
            editor.select(offsetOf(wParam, editor), offsetOf(WPARAM(lParam), editor));
        }
        return 0;
    }
    case EM_SCROLLCARET:
        showCaret();
        return 0;
    case EM_REPLACESEL:
        editor.replaceSelection(text::bytesFromInput(unitsOf(lParam)));
        showCaret();
        return 0;
    case EM_CANUNDO:
        return editor.canUndo();
    case EM_UNDO:
    case WM_UNDO: {
        const bool could = editor.canUndo();
        run({EditCommand::Undo});
        return could;
    }
    case WM_CUT:
        run({EditCommand::Cut});
        return 0;
    case WM_COPY:
        run({EditCommand::Copy});
        return 0;
    case WM_PASTE:
        run({EditCommand::Paste});
        return 0;
    case WM_CLEAR:
        if (!editor.selection().empty())
            run({EditCommand::DeleteForward});
        return 0;
    case EM_GETLIMITTEXT:
        return LRESULT(std::min<std::size_t>(editor.document().capacity(), 0x7FFFFFFF));
    case EM_SETLIMITTEXT:
        editor.document().setCapacity(wParam == 0 ? 0x7FFFFFFE : std::size_t(wParam));
        return 0;
    case EM_GETLINECOUNT:
        // A text box counts the rows it shows, wrapped. Those of the lines laid out are known;
        // the rest are only known by laying their lines out, so on a large text not yet seen
        // this message costs a pass of the wrap over it (rows counted, none kept).
        return LRESULT(std::min<std::size_t>(rows().rowCount(), 0x7FFFFFFF));
    case WM_SETFONT:
        setFont(reinterpret_cast<HFONT>(wParam));
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    default:
        return std::nullopt;
    }
}

} // namespace skrivia::win32
