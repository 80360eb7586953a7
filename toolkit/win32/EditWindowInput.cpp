// The edit window's input: keys through the edit core's key map, typed characters, input
// methods, the mouse and the right-click menu, each through the one guarded entry.
#include "EditWindow.h"

#include "EditMenu.h"
#include "SystemClipboard.h"
#include "edit/CaretMoves.h"
#include "edit/EditCommands.h"
#include "edit/Editor.h"
#include "edit/Layout.h"
#include "text/InputText.h"

#include <imm.h>
#include <windowsx.h>

#include <algorithm>

namespace skrivia::win32 {

using namespace skrivia::edit;

namespace {

constexpr UINT_PTR dragTimer = 1;

Modifiers heldModifiers()
{
    const auto held = [](int key) { return (::GetKeyState(key) & 0x8000) != 0; };
    return Modifiers((held(VK_SHIFT) ? Shift : NoModifier) | (held(VK_CONTROL) ? Control : NoModifier) |
                     (held(VK_MENU) ? Alt : NoModifier));
}

// The keys that make no character: the rest come as WM_CHAR, through the system's keyboard
// layout, and are looked up there.
std::optional<Key> movingKey(WPARAM key)
{
    switch (key) {
    case VK_LEFT: return Key::Left;
    case VK_RIGHT: return Key::Right;
    case VK_UP: return Key::Up;
    case VK_DOWN: return Key::Down;
    case VK_HOME: return Key::Home;
    case VK_END: return Key::End;
    case VK_PRIOR: return Key::PageUp;
    case VK_NEXT: return Key::PageDown;
    case VK_DELETE: return Key::Delete;
    case VK_INSERT: return Key::Insert;
    default: return std::nullopt;
    }
}

// A control character as the key that gave it: Backspace, Enter, and the Ctrl+letter commands
// (Ctrl+Backspace gives DEL, Ctrl+Enter LF, and Ctrl+M the CR that Enter gives).
struct ControlKey {
    Key key;
    Modifiers forced = NoModifier;
};

std::optional<ControlKey> keyOfControlCharacter(wchar_t unit)
{
    switch (unit) {
    case L'\b': return ControlKey{Key::Backspace};
    case 0x7F: return ControlKey{Key::Backspace, Control};
    case L'\r': return ControlKey{Key::Return};
    case L'\n': return ControlKey{Key::Return, Control};
    case 0x01: return ControlKey{Key::A, Control};
    case 0x03: return ControlKey{Key::C, Control};
    case 0x16: return ControlKey{Key::V, Control};
    case 0x18: return ControlKey{Key::X, Control};
    case 0x19: return ControlKey{Key::Y, Control};
    case 0x1A: return ControlKey{Key::Z, Control};
    default: return std::nullopt;
    }
}

} // namespace

// ---- keyboard ------------------------------------------------------------------------------

bool EditWindow::keyDown(WPARAM virtualKey)
{
    const auto key = movingKey(virtualKey);
    if (!key)
        return false;
    const auto command = commandFor(*key, heldModifiers());
    if (!command)
        return false;
    run(*command);
    return true;
}

void EditWindow::typed(wchar_t unit)
{
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        pendingHighSurrogate_ = unit;
        return;
    }
    const bool lowHalf = unit >= 0xDC00 && unit <= 0xDFFF;
    const wchar_t high = std::exchange(pendingHighSurrogate_, wchar_t(0));
    if (lowHalf && high == 0)
        return; // half of a character whose first half went elsewhere
    if (unit < 0x20 || unit == 0x7F) {
        // Tab inserts nothing; the control characters are the edit area's own keys.
        const auto control = keyOfControlCharacter(unit);
        if (!control)
            return;
        const auto command = commandFor(control->key, Modifiers(heldModifiers() | control->forced));
        if (command)
            run(*command);
        return;
    }
    const char16_t units[2] = {char16_t(lowHalf ? high : unit), char16_t(unit)};
    insertInput(std::u16string_view(units + (lowHalf ? 0 : 1), lowHalf ? 2 : 1));
}

// Alt+Backspace comes as a system character: the undo of the system's text box. Any other is
// the menu's, and goes on.
bool EditWindow::systemTyped(wchar_t unit)
{
    if (unit != L'\b')
        return false;
    const auto command = commandFor(Key::Backspace, Modifiers(heldModifiers() | Alt));
    if (command)
        run(*command);
    return command.has_value();
}

void EditWindow::insertInput(std::u16string_view text)
{
    text::checkRoomToInsert(text.size(), editor().document().size());
    editor().type(text::bytesFromInput(text));
    showCaret();
}

// ---- input methods -------------------------------------------------------------------------

// The result string goes through the code page as typing does; the composition itself the
// system draws, in its window, placed at the caret.
void EditWindow::imeComposition(LPARAM)
{
    const HIMC context = ::ImmGetContext(window_);
    if (!context)
        return;
    const LONG bytes = ::ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
    std::u16string result(std::size_t(std::max<LONG>(0, bytes)) / sizeof(char16_t), u'\0');
    if (bytes > 0)
        ::ImmGetCompositionStringW(context, GCS_RESULTSTR, result.data(), DWORD(bytes));
    ::ImmReleaseContext(window_, context);
    if (!result.empty())
        insertInput(result);
}

void EditWindow::placeCompositionWindow()
{
    const HIMC context = ::ImmGetContext(window_);
    if (!context)
        return;
    const RECT caret = caretRect();
    COMPOSITIONFORM form{};
    form.dwStyle = CFS_POINT;
    form.ptCurrentPos = POINT{caret.left, caret.top};
    ::ImmSetCompositionWindow(context, &form);
    ::ImmReleaseContext(window_, context);
}

// ---- mouse ---------------------------------------------------------------------------------

void EditWindow::mouseDown(POINT point, WPARAM keys)
{
    ::SetFocus(window_);
    ::SetCapture(window_);
    pointer_.press({point.x, point.y}, keys & MK_SHIFT);
    showCaret();
}

void EditWindow::doubleClick(POINT point)
{
    ::SetCapture(window_);
    pointer_.doubleClick({point.x, point.y});
    showCaret();
}

void EditWindow::dragTo(POINT point)
{
    pointer_.moveTo({point.x, point.y}, PointerSelection::Milliseconds(::GetTickCount64()));
    showCaret();
    followDragScroll();
}

void EditWindow::dragScroll()
{
    pointer_.tick(PointerSelection::Milliseconds(::GetTickCount64()));
    refresh();
    followDragScroll();
}

void EditWindow::dragEnded(bool released)
{
    if (!pointer_.dragging())
        return;
    pointer_.release();
    followDragScroll();
    if (released)
        ::ReleaseCapture();
}

// The timer runs while the drag holds the pointer above or below the window.
void EditWindow::followDragScroll()
{
    if (pointer_.autoScrolling() && !dragTimer_)
        dragTimer_ = ::SetTimer(window_, dragTimer, UINT(PointerSelection::autoScrollInterval), nullptr) != 0;
    else if (!pointer_.autoScrolling() && dragTimer_)
        dragTimer_ = !::KillTimer(window_, dragTimer);
}

// The system's lines a notch, or a page where it asks for pages.
void EditWindow::wheel(int delta)
{
    UINT lines = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    const WheelNotch notch{lines == WHEEL_PAGESCROLL ? 0 : long(lines), lines == WHEEL_PAGESCROLL};
    if (view_->wheel(delta, notch))
        refresh();
}

// ---- the right-click menu ------------------------------------------------------------------

// From the mouse at its point; from the keyboard (Shift+F10, the Menu key) at the caret.
void EditWindow::contextMenu(LPARAM at)
{
    POINT point{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (at == -1) {
        const RECT caret = caretRect();
        point = ::IsRectEmpty(&caret) ? POINT{0, 0} : POINT{caret.left, caret.bottom};
        ::ClientToScreen(window_, &point);
    }
    const auto command = chooseFromEditMenu(window_, point, editor(), SystemClipboard::hasText());
    if (command)
        run({*command});
}

} // namespace skrivia::win32
