// The edit window's procedure: the system's messages to their handlers, and the messages that
// other programs and tools send a text box, answered in the code page's Unicode form. What is
// asked costs what it asks for: the text is read from the buffer where it lies.
#include "EditWindow.h"

#include "EditAutomation.h"
#include "EditWindowText.h"
#include "edit/EditCommands.h"
#include "edit/Editor.h"
#include "edit/Layout.h"
#include "text/InputText.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>

namespace skrivia::win32 {

using namespace skrivia::edit;

namespace {

constexpr UINT_PTR dragTimer = 1;
constexpr UINT_PTR layoutAheadTimer = 2;
constexpr std::size_t layoutAheadSlice = std::size_t(4) << 20; // bytes laid out: a few milliseconds
constexpr UINT layoutAheadPause = 30; // milliseconds without a paint before rows are laid out ahead

std::u16string_view unitsOf(LPARAM text)
{
    const auto* units = reinterpret_cast<const char16_t*>(text);
    return units ? std::u16string_view(units) : std::u16string_view();
}

// A text box's offsets are 32-bit; a text beyond 4 GB answers its limit.
DWORD small(ByteOffset offset)
{
    return DWORD(std::min<ByteOffset>(offset, 0xFFFFFFFF));
}

// EM_SETSEL's offsets: -1 for the end of the text.
ByteOffset offsetOf(WPARAM value, const Editor& editor)
{
    const auto offset = static_cast<LONG_PTR>(value);
    return offset < 0 ? editor.document().length() : ByteOffset(offset);
}

} // namespace

LRESULT EditWindow::respond(UINT message, WPARAM wParam, LPARAM lParam)
{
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
        if (dragging_)
            dragTo(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (dragging_) {
            dragging_ = false;
            wordDrag_.reset();
            ::KillTimer(window_, dragTimer);
            if (message == WM_LBUTTONUP)
                ::ReleaseCapture();
        }
        return 0;
    case WM_TIMER:
        if (wParam == dragTimer)
            dragScroll();
        else if (wParam == layoutAheadTimer)
            layOutAheadSlice();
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

// WM_TIMER comes only when no other message waits, so the work ahead (the gap to the caret, the
// rows a jump needs) is done while the user does nothing, a slice at a time, once the user has
// paused after the last change shown.
void EditWindow::layOutAheadWhenIdle()
{
    if (editor_->hasWorkAhead(*rows_))
        ::SetTimer(window_, layoutAheadTimer, layoutAheadPause, nullptr);
}

void EditWindow::layOutAheadSlice()
{
    if (editor_->workAhead(*rows_, layoutAheadSlice))
        ::SetTimer(window_, layoutAheadTimer, USER_TIMER_MINIMUM, nullptr);
    else
        ::KillTimer(window_, layoutAheadTimer);
}

std::optional<LRESULT> EditWindow::textBoxMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    Editor& editor = *editor_;
    switch (message) {
    case WM_GETTEXTLENGTH:
        return LRESULT(std::min<ByteOffset>(editor.document().length(), 0x7FFFFFFF));
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam)
            return 0;
        const ByteOffset count = std::min<ByteOffset>(editor.document().length(), wParam - 1);
        auto* out = reinterpret_cast<wchar_t*>(lParam);
        const std::wstring units = windowTextFromBytes(editor.text().copy(0, count));
        std::memcpy(out, units.data(), units.size() * sizeof(wchar_t));
        out[units.size()] = L'\0';
        return LRESULT(units.size());
    }
    case WM_SETTEXT:
        perform([&] {
            editor.setText(text::bytesFromInput(unitsOf(lParam)));
            showStart();
        });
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
        refresh();
        return 0;
    }
    case EM_SCROLLCARET:
        showCaret();
        return 0;
    case EM_REPLACESEL:
        perform([&] {
            editor.replaceSelection(text::bytesFromInput(unitsOf(lParam)));
            showCaret();
        });
        return 0;
    case EM_CANUNDO:
        return editor.canUndo();
    case EM_UNDO:
    case WM_UNDO: {
        const bool could = editor.canUndo();
        perform([this] { run({EditCommand::Undo}); });
        return could;
    }
    case WM_CUT:
        perform([this] { run({EditCommand::Cut}); });
        return 0;
    case WM_COPY:
        perform([this] { run({EditCommand::Copy}); });
        return 0;
    case WM_PASTE:
        perform([this] { run({EditCommand::Paste}); });
        return 0;
    case WM_CLEAR:
        if (!editor.selection().empty())
            perform([this] { run({EditCommand::DeleteForward}); });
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
        return LRESULT(std::min<std::size_t>(rows_->rowCount(), 0x7FFFFFFF));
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
