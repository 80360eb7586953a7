#pragma once
// The system's open and save dialogs as the file commands use them: a filter list of
// "description|pattern" pairs, the entry chosen last kept, the name box starting with the full
// path chosen last in the same dialog, no question before a file is replaced, no extension
// added, the read-only box hidden, the dialog sizeable. It opens on the monitor of its owner,
// centred from left to right, with twice as much free space below it as above it.
#include <windows.h>

#include <string>

namespace skrivia::win32 {

class SystemFileDialog {
public:
    enum class Kind { Open, Save };

    explicit SystemFileDialog(Kind kind) : kind_(kind) {}

    // "textfiler (*.txt)|*.txt|Alla filer (*.*)|*.*"
    void setFilter(const std::wstring& filter) { filter_ = filter; }
    int filterIndex() const { return filterIndex_; } // 1 for the first entry
    void setFilterIndex(int index) { filterIndex_ = index; }
    const std::wstring& fileName() const { return fileName_; }
    // What the name box starts with.
    void setFileName(const std::wstring& name) { fileName_ = name; }

    // Shows the dialog, modal to owner. True when a file was chosen: fileName and filterIndex
    // then hold the choice; a cancel changes neither.
    bool execute(HWND owner);

private:
    Kind kind_;
    std::wstring filter_;
    int filterIndex_ = 1;
    std::wstring fileName_;
};

// Where a dialog of this outer size opens over the work area: centred across, one third of
// the free height above it.
POINT dialogPlace(const RECT& workArea, SIZE dialog);

} // namespace skrivia::win32
