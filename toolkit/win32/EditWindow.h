#pragma once
// Our 8-bit edit control on Win32, a window class of our own over the edit core, as the Qt
// widget is on Linux: the core holds the bytes, the undo history, the selection and the
// word-wrapped rows, and its view (edit/EditView) every rule of where things are drawn, what a
// click or the wheel does and what each row paints; this window turns the system's messages
// into calls there, draws the plan with GDI, keeps the system caret where the core's caret is,
// and speaks to the system's clipboard, input methods, timers and UI Automation. It answers the messages other programs send a text box (WM_GETTEXT,
// EM_GETSEL, EM_REPLACESEL, ...) in the code page's Unicode form, and assistive tools through
// UI Automation (EditAutomation).
#include "edit/EditView.h"
#include "edit/EditorObserver.h"
#include "edit/KeyMap.h"
#include "edit/PaintPlan.h"
#include "edit/PointerSelection.h"
#include "edit/Positions.h"

#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace skrivia::win32 {

class EditAutomation;

class EditWindow final : private edit::EditorObserver {
public:
    static constexpr const wchar_t* className = L"SkriviaEdit";

    // The window belongs to its parent; this object destroys it with itself.
    EditWindow(HWND parent, int id);
    ~EditWindow();
    EditWindow(const EditWindow&) = delete;
    EditWindow& operator=(const EditWindow&) = delete;

    HWND handle() const { return window_; }
    edit::Editor& editor() { return view_->editor(); }
    const edit::Editor& editor() const { return view_->editor(); }
    edit::Layout& rows() { return view_->layout(); }

    // The font the text is drawn in, made for the screen's density; it stays the caller's.
    void setFont(HFONT font, int dpi = USER_DEFAULT_SCREEN_DPI);

    // What a message that asked for a change raises goes to guard, which shows it; the window
    // procedure is the one place that catches.
    using Guard = std::function<void(const std::function<void()>&)>;
    void setGuard(Guard guard) { guard_ = std::move(guard); }

    // Where the view scrolls after a change, which the editor tells the window of: it follows
    // the caret, or goes to the start. refresh draws it anew after a scroll of its own.
    void showCaret();
    void showStart();
    void refresh();

    // An edit command, from a key, a message or the right-click menu.
    void run(edit::KeyCommand command);

    // Where a byte is drawn, in client coordinates: empty when its row is not shown.
    RECT characterRect(edit::ByteOffset offset);
    int shownRowCount() const; // the last perhaps in part
    // The byte nearest to a point in client coordinates, as a click finds it.
    edit::ByteOffset offsetAt(POINT point);

    // What UI Automation's tools are given and told.
    EditAutomation& automation() { return *automation_; }

    // While the program's long work reads the text where it lies (a load, a save, a search),
    // the window holds still: whatever would change the text or the selection, asked by the
    // user or sent by another program or a screen reader, is refused. Reading goes on.
    void holdStill(bool held) { heldStill_ = held; }
    bool heldStill() const { return heldStill_; }

private:
    friend struct EditWindowProcedure;
    void editorChanged(const edit::EditorChange& change) noexcept override;
    LRESULT respond(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT failed(UINT message, WPARAM wParam, LPARAM lParam, std::exception_ptr error) noexcept;
    std::optional<LRESULT> textBoxMessage(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> refusedWhileHeld(UINT message, WPARAM wParam) const;

    // metrics and coordinates: the view's pixels are the client area's
    void takeFontMetrics();
    void resized();
    RECT caretRect();

    // painting
    void paint();
    void paintRow(HDC dc, const edit::PaintPlan& plan, const edit::RowPaint& row);
    void drawRowText(HDC dc, const edit::PaintPlan& plan, const edit::RowPaint& row);
    void drawMark(HDC dc, const edit::MarkBox& mark);

    // input
    bool keyDown(WPARAM key);
    void typed(wchar_t unit);
    bool systemTyped(wchar_t unit);
    void insertInput(std::u16string_view text);
    void imeComposition(LPARAM parts);
    void placeCompositionWindow();
    void mouseDown(POINT point, WPARAM keys);
    void doubleClick(POINT point);
    void dragTo(POINT point);
    void dragScroll();
    void dragEnded(bool released);
    void followDragScroll();
    void layOutAheadWhenIdle();
    void layOutAheadSlice();
    void wheel(int delta);
    void contextMenu(LPARAM at);

    // the caret
    void focusGained();
    void focusLost();
    void placeCaret();

    HWND window_ = nullptr;
    std::unique_ptr<edit::EditView> view_;
    edit::PointerSelection pointer_;
    std::unique_ptr<EditAutomation> automation_;
    Guard guard_;
    HFONT font_ = nullptr;     // the caller's
    HFONT markFont_ = nullptr; // ours: the smaller face of a control byte's mark
    bool focused_ = false;
    bool caretMade_ = false;
    bool dragTimer_ = false; // the timer that scrolls a drag past an edge runs
    bool heldStill_ = false;
    wchar_t pendingHighSurrogate_ = 0;
};

} // namespace skrivia::win32
