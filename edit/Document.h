#pragma once
// The edit control's document: its bytes in blocks and the index of its line starts,
// changed together through one insert and one erase. A line ends at CR LF and only there; a
// lone CR or LF is an ordinary byte (a load turns every break into CR LF, so a loaded text has
// no other). The caret and the selection never fall between the CR and the LF of a break:
// clamp() takes such an offset as the offset of the CR.
//
// Why blocks (BlockText, a piece table): an insert or an erase anywhere costs its own bytes and
// a step in the run of pieces, never a copy of the text between it and the last edit, so the
// first key after a jump across a large file costs what the next one does. A loaded text is its
// one block as it was read, and the search and the save read the pieces as they lie.
#include "HeldText.h"
#include "LineIndex.h"
#include "LineStarts.h"
#include "Positions.h"
#include "BlockText.h"
#include "TextView.h"
#include "text/LoadedBytes.h"

#include <array>
#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

namespace skrivia::edit {

// What one insert or one erase changed, in the coordinates from before the change for what was
// removed and from after it for what was added.
struct EditEvent {
    ByteOffset at;
    std::size_t erased = 0;       // bytes removed at at
    std::size_t inserted = 0;     // bytes added at at
    LineNumber firstLine;         // the line that holds at
    std::size_t linesRemoved = 0; // line breaks that the change removed after firstLine
    std::size_t linesAdded = 0;   // line breaks that it added after firstLine
    // The first of the removed bytes, at most erasedKept of them, for an observer that tells of
    // them; valid only while observers are told.
    std::string_view erasedStart;

    static constexpr std::size_t erasedKept = 4096;
};

// Told of each change once it is made. The change is whole by then and cannot be taken back,
// so an observer raises nothing: what it cannot follow it drops (a cache) or leaves out.
class EditObserver {
public:
    virtual void textChanged(const EditEvent& event) noexcept = 0;

protected:
    ~EditObserver() = default;
};

class Document {
public:
    Document();
    // With the sizes of its blocks given, for tests that make them tiny.
    explicit Document(BlockSizes sizes);
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The end of the text, past its last byte; size() is the same as a count of bytes.
    ByteOffset length() const { return ByteOffset(bytes_.size()); }
    std::size_t size() const { return bytes_.size(); }
    TextView text() const;

    // Strict: offset must be below length().
    unsigned char byteAt(ByteOffset offset) const
    {
        return static_cast<unsigned char>(bytes_[offset.index()]);
    }
    // The pieces the text lies in and the blocks that hold them, for tests of the blocks.
    std::size_t pieceCount() const { return bytes_.pieceCount(); }
    std::size_t blockCount() const { return bytes_.blockCount(); }

    // Tolerant: an offset beyond the text becomes its end, one between CR and LF that CR.
    ByteOffset clamp(ByteOffset offset) const;

    std::size_t lineCount() const { return lines_.lineCount(); }
    LineNumber lastLine() const { return LineNumber(lineCount() - 1); }
    LineNumber lineOf(ByteOffset offset) const { return lines_.lineOf(text(), offset); }
    // Strict: line must be at most lastLine().
    ByteOffset lineStart(LineNumber line) const { return lines_.lineStart(text(), line); }
    // Where the line's bytes end: before its CR LF, or at the end of the text for the last.
    ByteOffset lineEnd(LineNumber line) const;

    // The one insert and the one erase. Strict: the offsets must lie within the text, and may
    // fall inside a CR LF (undo puts back exactly what was there); the line index follows a
    // break being split or joined. Each happens whole or not at all: they raise
    // skrivia::text::Error("Text exceeds memo capacity") before any change when the text would
    // grow beyond the capacity or the memory, and nothing once it is reserved.
    void insert(ByteOffset at, std::string_view bytes);
    void erase(ByteOffset from, ByteOffset to);

    // Makes room for a run of edits inserts and erases that brings bytes new bytes with
    // lineStarts new line starts, and during which the text is never longer than peakLength:
    // after it, they raise nothing. Raises "Text exceeds memo capacity", changing nothing, when
    // there is no room.
    void reserve(std::size_t peakLength, std::size_t bytes, std::size_t lineStarts, std::size_t edits = 1);
    // The most line starts that inserting these bytes can add: their own CR LFs, and one each
    // with the bytes on either side.
    static std::size_t lineStartsAddedBy(std::string_view bytes);

    // Replaces the whole text at once, without an edit per line; whole or not at all. The old
    // text comes back as it lay, for an undo step to keep without a copy. A large text is
    // weighed against the memory available first.
    HeldText assign(std::string_view bytes);
    // The same with a loaded file's bytes, whose block becomes the document's: nothing is
    // copied. lines are the text's scanLineStarts().
    HeldText adopt(text::LoadedBytes loaded, LineStarts lines);
    // The held text in the document's place, and the document's in held: nothing is copied.
    void exchange(HeldText& held) noexcept;
    // The room a load leaves in front of a text of this many bytes: none, since inserts go to
    // blocks of their own.
    static std::size_t spareFor(std::size_t bytes);

    // The most bytes the document may hold; by default what the machine can address.
    std::size_t capacity() const { return capacity_; }
    void setCapacity(std::size_t bytes) { capacity_ = bytes; }


    void addObserver(EditObserver* observer);
    void removeObserver(EditObserver* observer);

    // Raises std::logic_error when the line index disagrees with the bytes. For tests: it
    // reads the whole text.
    void check() const;

private:
    bool splitsBreak(ByteOffset offset) const; // offset lies between a CR and its LF
    template <typename Fill> HeldText replaceAll(std::size_t newLength, LineStarts lines, Fill fill);
    void notify(const EditEvent& event) noexcept;

    // The start of the bytes an erase removes, kept for its observers without an allocation.
    std::string_view keepErasedStart(ByteOffset from, ByteOffset to);

    BlockText bytes_;
    LineIndex lines_;
    std::array<char, EditEvent::erasedKept> erasedStart_{};
    std::size_t capacity_ = std::numeric_limits<std::size_t>::max() / 4;
    std::vector<EditObserver*> observers_;
};

// The line starts of a text: 0, then the offset after every CR LF.
std::vector<ByteOffset> lineStartsOf(TextView text);

} // namespace skrivia::edit
