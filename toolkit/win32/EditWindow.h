#pragma once
// Our 8-bit edit control on Win32, a window class of our own over the edit core, as the Qt
// widget is on Linux: the core holds the bytes, the undo history, the selection and the
// word-wrapped rows; this window only paints the rows that are shown, keeps the system caret
// where the core's caret is, and turns keys, the mouse, the clipboard and input methods into
// the core's commands. It answers the messages other programs send a text box (WM_GETTEXT,
// EM_GETSEL, EM_REPLACESEL, ...) in the code page's Unicode form, and assistive tools through
// UI Automation (EditAutomation).
#include "edit/KeyMap.h"
#include "edit/Layout.h"
#include "edit/Positions.h"
#include "edit/ViewMeasures.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace skrivia::edit {
class Editor;
} // namespace skrivia::edit

namespace skrivia::win32 {

class EditAutomation;

class EditWindow {
public:
    static constexpr const wchar_t* className = L"SkriviaEdit";

    // The window belongs to its parent; this object destroys it with itself.
    EditWindow(HWND parent, int id);
    ~EditWindow();
    EditWindow(const EditWindow&) = delete;
    EditWindow& operator=(const EditWindow&) = delete;

    HWND handle() const { return window_; }
    edit::Editor& editor() { return *editor_; }
    const edit::Editor& editor() const { return *editor_; }
    edit::Layout& rows() { return *rows_; }

    // The font the text is drawn in, made for the screen's density; it stays the caller's.
    void setFont(HFONT font, int dpi = USER_DEFAULT_SCREEN_DPI);

    // Every way in from the system runs through guard; it shows what a command raises.
    using Guard = std::function<void(const std::function<void()>&)>;
    void setGuard(Guard guard) { guard_ = std::move(guard); }

    // After the text or the selection was changed through the core from outside: the view
    // follows the caret, or goes to the start, and is drawn anew.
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

private:
    friend struct EditWindowProcedure;
    LRESULT respond(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> textBoxMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void perform(const std::function<void()>& command);

    // metrics and coordinates
    void takeFontMetrics();
    void resized();
    RECT textArea() const;
    // The layout's measures are in subpixels (edit/ViewMeasures.h), the window's in pixels.
    edit::Subpixels wrapWidth() const;
    int xOnScreen(edit::Subpixels layoutX) const;
    edit::Subpixels layoutX(int screenX) const;
    int fullyShownRowCount() const;
    std::size_t pageRows() const;
    RECT rectInRow(edit::DisplayRow row, edit::ByteOffset offset);
    RECT caretRect();
    // Where a click or a drag puts the caret: past the end of a row that wraps inside a word,
    // after its last letter, only where caretPlace asks.
    edit::Layout::CaretPlace caretAt(POINT point, bool caretPlace = true);

    // painting
    void paint();
    void paintRow(HDC dc, const edit::RowSpan& row, int top, bool focused);
    void drawRowText(HDC dc, const edit::RowSpan& row, int top);
    void drawMark(HDC dc, const edit::RowSpan& row, edit::ByteOffset at, int top);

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
    void layOutAheadWhenIdle();
    void layOutAheadSlice();
    void wheel(int delta);
    void contextMenu(LPARAM at);

    // the caret
    void focusGained();
    void focusLost();
    void placeCaret();

    HWND window_ = nullptr;
    std::unique_ptr<edit::Editor> editor_;
    std::unique_ptr<edit::Layout> rows_;
    std::unique_ptr<EditAutomation> automation_;
    Guard guard_;
    HFONT font_ = nullptr;     // the caller's
    HFONT markFont_ = nullptr; // ours: the smaller face of a control byte's mark
    int rowHeight_ = 1;
    int ascent_ = 1;
    int spaceWidth_ = 1;
    int margin_ = edit::textMarginPixels; // pixels between the border and the text, at this dpi
    bool focused_ = false;
    bool caretMade_ = false;
    bool dragging_ = false;
    std::optional<edit::Selection> wordDrag_; // the word a double-click took, while its drag lasts
    POINT lastDrag_{};
    int wheelRemainder_ = 0;
    wchar_t pendingHighSurrogate_ = 0;
};

} // namespace skrivia::win32
