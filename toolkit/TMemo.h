#pragma once
// The edit area. It speaks only bytes: its text is Windows-1252 with CR LF line breaks, and
// every position is a byte offset in which CR and LF count one each. Behind it is the
// platform's edit control; nothing above it sees a platform string of document text.
//
// An offset that falls between the CR and the LF of a line break is taken as the offset of
// that CR, and offsets beyond the text as its end.
#include "TComponent.h"
#include "edit/TextView.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

class TForm;

class TMemo : public TComponent {
public:
    // No limit of the edit area's own: what the machine's memory holds bounds a load.
    static constexpr std::size_t defaultCapacity = std::numeric_limits<std::size_t>::max() / 4;

    explicit TMemo(TForm& owner);
    ~TMemo() override;

    // 1. The whole text, lines separated by CR LF, wrap points left out: a view of the bytes
    //    where they lie, valid until the next change.
    skrivia::edit::TextView Text() const;
    // 2. Replaces the whole text, undoably; the caret goes to 0 and the view to the start.
    //    Nothing happens when the text is the same.
    void setText(std::string_view bytes);
    // 3. Replaces the selection (or inserts at the caret); the caret ends after the new bytes.
    void setSelText(std::string_view bytes);
    // 4. Puts the caret at the offset and clears the selection.
    std::int64_t SelStart() const;
    void setSelStart(std::int64_t offset);
    // 5. Selects count bytes from the selection start and scrolls the caret (its end) into view.
    std::int64_t SelLength() const;
    void setSelLength(std::int64_t count);
    // 6. Gives the edit area the keyboard focus and activates its window.
    void SetFocus();

    // Raise skrivia::text::Error: "Cannot open file %s", "Text exceeds memo capacity",
    // "Cannot create file %s", "Stream write error". A failed load leaves the text as it was.
    // Either shows itself once it takes long, and may be stopped then (see LongWork.h): by
    // WorkStopped, with the text and the file as they were.
    void LoadFromFile(const std::filesystem::path& path);
    void SaveToFile(const std::filesystem::path& path) const;

    std::size_t capacity() const;
    void setCapacity(std::size_t bytes);

    std::int64_t byteLength() const;

    bool applyProperty(std::string_view name, const DescriptionValue& value) override;

    // Each platform's edit view (its MemoPlatform.h): the edit core it shows, and showCaret,
    // showStart, refresh, focus and the designed place and font. The rules above are the same
    // on every platform.
    class Platform;
    Platform& platform() const { return *platform_; }

private:
    void showReplaced(bool changed);

    std::unique_ptr<Platform> platform_;
};
