#include "TMemo.h"

#include "DpiScale.h"
#include "FormPlatform.h"
#include "MemoPlatform.h"
#include "WideText.h"
#include "text/AvailableMemory.h"
#include "text/Error.h"
#include "text/LineBreaks.h"
#include "text/LoadCost.h"
#include "text/TextFile.h"

#include <algorithm>
#include <new>

namespace {

constexpr int editId = 100;

[[noreturn]] void exceedsCapacity()
{
    throw skrivia::text::Error("Text exceeds memo capacity");
}

// An offset between the CR and the LF of a line break means that CR; one beyond the text, its end.
std::size_t heldOffset(const skrivia::win32::EditControl& edit, std::int64_t offset)
{
    const auto length = std::int64_t(::GetWindowTextLengthW(edit.handle()));
    const auto at = std::size_t(std::clamp<std::int64_t>(offset, 0, length));
    return edit.splitsLineBreak(at) ? at - 1 : at;
}

} // namespace

TMemo::Platform::Platform(skrivia::win32::FormWindow& form) : form_(form), edit_(form.handle(), editId)
{
    form_.addChild(*this);
    form_.setFocusControl(edit_.handle());
}

TMemo::Platform::~Platform()
{
    form_.removeChild(*this);
    form_.setFocusControl(nullptr);
    ::DestroyWindow(edit_.handle()); // before its font goes
}

void TMemo::Platform::setDesigned(int skrivia::win32::DesignedRect::*field, int value)
{
    designed_.*field = value;
    layOut(form_.dpi());
}

void TMemo::Platform::setFontName(const std::wstring& name)
{
    fontName_ = name;
    layOut(form_.dpi());
}

void TMemo::Platform::setFontHeight(int height)
{
    fontHeight_ = height;
    layOut(form_.dpi());
}

// Its own font, not the form's; its place stays where it is designed when the window is resized.
void TMemo::Platform::layOut(int dpi)
{
    font_.make(fontName_, fontHeight_, dpi);
    ::SendMessageW(edit_.handle(), WM_SETFONT, WPARAM(font_.handle()), TRUE);
    skrivia::win32::placeScaled(edit_.handle(), designed_, dpi);
}

TMemo::TMemo(TForm& owner) : platform_(std::make_unique<Platform>(owner.platform().window()))
{
    setCapacity(defaultCapacity);
}

TMemo::~TMemo() = default;

skrivia::edit::TextView TMemo::Text() const
{
    platform_->snapshot = platform_->edit().text();
    return skrivia::edit::TextView(platform_->snapshot, {});
}

std::int64_t TMemo::byteLength() const
{
    return std::int64_t(::GetWindowTextLengthW(platform_->edit().handle()));
}

std::size_t TMemo::capacity() const
{
    return platform_->capacity;
}

// The system's control has a limit of its own: a larger file is refused by its size.
void TMemo::setCapacity(std::size_t bytes)
{
    platform_->capacity = std::min(bytes, skrivia::win32::EditControl::largestText);
    platform_->edit().setCapacity(bytes);
}

void TMemo::setText(std::string_view bytes)
{
    std::string converted;
    const std::string_view held = skrivia::text::withCrLfBreaks(bytes, converted);
    replaceAll(converted.empty() ? std::string(held) : std::move(converted));
}

// Nothing happens for the same text. The control may refuse a text it has no memory for: the
// text it had then stays. Its new text shows from the start, the caret there.
void TMemo::replaceAll(std::string bytes)
{
    skrivia::win32::EditControl& edit = platform_->edit();
    const std::string before = edit.text();
    if (before == bytes)
        return;
    edit.setText(bytes);
    if (std::size_t(::GetWindowTextLengthW(edit.handle())) != bytes.size()) {
        edit.setText(before);
        exceedsCapacity();
    }
}

// A text that would take the edit area beyond its capacity is not put in part.
void TMemo::setSelText(std::string_view bytes)
{
    std::string converted;
    const std::string_view held = skrivia::text::withCrLfBreaks(bytes, converted);
    const auto [start, end] = platform_->edit().selection();
    if (std::size_t(byteLength()) - (end - start) + held.size() > capacity())
        exceedsCapacity();
    platform_->edit().replaceSelection(held);
    ::SendMessageW(platform_->edit().handle(), EM_SCROLLCARET, 0, 0);
}

std::int64_t TMemo::SelStart() const
{
    return std::int64_t(platform_->edit().selection().first);
}

std::int64_t TMemo::SelLength() const
{
    const auto [start, end] = platform_->edit().selection();
    return std::int64_t(end - start);
}

void TMemo::setSelStart(std::int64_t offset)
{
    const std::size_t at = heldOffset(platform_->edit(), offset);
    platform_->edit().select(at, at);
}

void TMemo::setSelLength(std::int64_t count)
{
    const std::size_t start = platform_->edit().selection().first;
    const std::size_t end =
        count <= 0 ? start : heldOffset(platform_->edit(), std::int64_t(start) + count);
    platform_->edit().select(start, end);
}

void TMemo::SetFocus()
{
    ::SetForegroundWindow(platform_->form().handle());
    ::SetFocus(platform_->edit().handle());
}

// A file is read while it is within the capacity and what its load would hold at its peak fits
// in the memory available now; its converted text must then be within the capacity too.
void TMemo::LoadFromFile(const std::filesystem::path& path)
{
    namespace text = skrivia::text;
    const std::size_t documentLength = std::size_t(::GetWindowTextLengthW(platform_->edit().handle()));
    const std::size_t room = text::loadRoom(text::availableMemory());
    const text::LoadLimit limit(capacity(), [documentLength, room](const text::TextShape& shape) {
        return text::systemEditLoadPeak(shape, documentLength) <= room;
    });
    std::string converted;
    try {
        const text::LoadedBytes file = text::loadTextFile(path, limit, [](std::size_t) { return std::size_t(0); });
        if (file.exceedsLimit || file.size > capacity())
            exceedsCapacity();
        const std::string_view held = skrivia::text::withCrLfBreaks(file.text(), converted);
        if (held.size() > capacity())
            exceedsCapacity();
        if (converted.empty())
            converted.assign(held);
    } catch (const std::bad_alloc&) {
        exceedsCapacity();
    }
    replaceAll(std::move(converted));
}

void TMemo::SaveToFile(const std::filesystem::path& path) const
{
    skrivia::text::writeTextFile(path, platform_->edit().text());
}

bool TMemo::applyProperty(std::string_view name, const DescriptionValue& value)
{
    Platform& platform = *platform_;
    if (const auto field = skrivia::win32::designedField(name))
        platform.setDesigned(field, intValue(value));
    else if (name == "FontName")
        platform.setFontName(skrivia::win32::wideFromUtf8(stringValue(value)));
    else if (name == "FontHeight")
        platform.setFontHeight(intValue(value));
    else
        return false;
    return true;
}
