#pragma once
// The system's modeless Find dialog: its text (255 characters at most), its options and its
// place kept from one showing to the next. The owner's window procedure hands it every message,
// and the application's loop every message before it is dispatched, so that Tab, Enter and Esc
// work in the dialog.
#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>

#include <functional>
#include <optional>
#include <string>

namespace skrivia::win32 {

class SystemFindDialog {
public:
    static constexpr std::size_t maxLength = 255;

    explicit SystemFindDialog(HWND owner);
    ~SystemFindDialog();
    SystemFindDialog(const SystemFindDialog&) = delete;
    SystemFindDialog& operator=(const SystemFindDialog&) = delete;

    // Opens the dialog where it was last, or brings it to the front when it is open. The first
    // time it opens on its owner's monitor, centred across with twice the space below it as
    // above it.
    void show();
    void close();
    HWND handle() const { return dialog_; }

    std::wstring findText() const { return text_; }
    // Cut to maxLength units, never between the two halves of a character.
    void setFindText(const std::wstring& text);
    // What the dialog shows at its next opening.
    void setOptions(bool down, bool wholeWord, bool matchCase);
    bool matchCase() const { return (options_ & FR_MATCHCASE) != 0; }
    bool wholeWord() const { return (options_ & FR_WHOLEWORD) != 0; }
    bool down() const { return (options_ & FR_DOWN) != 0; }

    // Find Next pressed, with the text and options as it was pressed. It is called from the
    // owner's window procedure, so it must not throw: the toolkit binds it through its guard.
    std::function<void()> onFind;

    // From the owner's window procedure: true when the message was the dialog's, which has
    // then been handled.
    bool ownerMessage(UINT message, LPARAM lParam);
    // From the application's loop: true when the dialog took the message.
    bool dialogMessage(MSG& message);

private:
    static UINT_PTR CALLBACK placeOnOpening(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    POINT firstPlace(HWND dialog) const;

    HWND owner_;
    HWND dialog_ = nullptr;
    FINDREPLACEW request_{};
    wchar_t buffer_[maxLength + 1] = {};
    std::wstring text_;
    // The options as the last press gave them: the structure's own flags are the dialog's
    // while it is open, and not every system leaves them as they were given.
    DWORD options_ = FR_DOWN;
    std::optional<POINT> lastPlace_;
    HWND openedFrom_ = nullptr; // the window active when it was asked for
};

} // namespace skrivia::win32
