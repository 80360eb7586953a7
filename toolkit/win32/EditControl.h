#pragma once
// The system's multi-line edit control as the edit area: words wrapped at its width, no scroll
// bars, Enter kept, Tab never inserted, the selection hidden while it has no focus, a sunken
// border. It speaks the document's bytes. Everything typed or pasted goes through the code page
// on its way in, so the control never holds a character the code page cannot ("?" stands in
// for it), and a NUL shows as its mark.
#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace skrivia::win32 {

class EditControl {
public:
    // The most the control can hold, whatever it is asked to.
    static constexpr std::size_t largestText = 0x7FFFFFFE;

    // The control belongs to its parent window, which destroys it with itself.
    EditControl(HWND parent, int id);
    EditControl(const EditControl&) = delete;
    EditControl& operator=(const EditControl&) = delete;

    HWND handle() const { return edit_; }

    std::string text() const;
    // The whole text anew as one step of the control's own undo, the caret at the start.
    void setText(std::string_view bytes);
    // The selection replaced, undoably; the caret after the new bytes.
    void replaceSelection(std::string_view bytes);

    // Whether offset lies between the CR and the LF of a line break; the whole text is never
    // read for it.
    bool splitsLineBreak(std::size_t offset) const;

    std::pair<std::size_t, std::size_t> selection() const;
    // Selects [start, end), the caret at end, and scrolls the caret into view.
    void select(std::size_t start, std::size_t end);

    // The most bytes typing and pasting may bring the text to.
    void setCapacity(std::size_t bytes);

private:
    HWND edit_;
};

} // namespace skrivia::win32
