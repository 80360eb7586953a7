#pragma once
// The editor's notice: told once at the end of each command that changed the text, the caret
// or the selection, whatever gave the command (a key, the mouse, Find, the program, undo, a
// load). The document tells of each insert and erase as it happens (EditObserver); this comes
// after, when the text and the selection agree again, so an observer may read both. The change
// is whole by then, so an observer raises nothing.
namespace skrivia::edit {

struct EditorChange {
    bool text = false;      // some insert or erase was made
    bool selection = false; // the caret, the anchor or where the caret is drawn moved
};

class EditorObserver {
public:
    virtual void editorChanged(const EditorChange& change) noexcept = 0;

protected:
    ~EditorObserver() = default;
};

} // namespace skrivia::edit
