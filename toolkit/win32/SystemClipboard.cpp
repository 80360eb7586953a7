#include "SystemClipboard.h"

#include "EditWindowText.h"
#include "text/InputText.h"
#include "text/MemoryRoom.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

namespace skrivia::win32 {
namespace {

UINT bytesFormat()
{
    static const UINT format = ::RegisterClipboardFormatW(L"Skrivia.DocumentBytes");
    return format;
}

// Opened for as long as it lives; the system lets one window have the clipboard at a time.
class OpenClipboard {
public:
    explicit OpenClipboard(HWND owner) : open_(::OpenClipboard(owner) != 0) {}
    ~OpenClipboard()
    {
        if (open_)
            ::CloseClipboard();
    }
    OpenClipboard(const OpenClipboard&) = delete;
    OpenClipboard& operator=(const OpenClipboard&) = delete;
    explicit operator bool() const { return open_; }

private:
    bool open_;
};

// Memory the clipboard takes over once it is given; freed here when it is not.
class GlobalMemory {
public:
    explicit GlobalMemory(std::size_t size) : memory_(::GlobalAlloc(GMEM_MOVEABLE, size))
    {
        if (!memory_)
            throw std::bad_alloc();
    }
    ~GlobalMemory()
    {
        if (memory_)
            ::GlobalFree(memory_);
    }
    GlobalMemory(const GlobalMemory&) = delete;
    GlobalMemory& operator=(const GlobalMemory&) = delete;

    // Filled by fill(pointer to the memory), in place.
    template <typename Fill> void fill(Fill fill)
    {
        fill(::GlobalLock(memory_));
        ::GlobalUnlock(memory_);
    }
    HGLOBAL release() { return std::exchange(memory_, nullptr); }

private:
    HGLOBAL memory_;
};

void give(UINT format, HGLOBAL memory)
{
    if (!::SetClipboardData(format, memory))
        ::GlobalFree(memory);
}

// The clipboard's memory as it lies, for as long as it lives: nothing is copied before it has
// been weighed.
class LockedMemory {
public:
    explicit LockedMemory(HANDLE data) : data_(data), memory_(::GlobalLock(data)) {}
    ~LockedMemory()
    {
        if (memory_)
            ::GlobalUnlock(data_);
    }
    LockedMemory(const LockedMemory&) = delete;
    LockedMemory& operator=(const LockedMemory&) = delete;

    template <typename Unit> const Unit* units() const { return static_cast<const Unit*>(memory_); }
    // The system may give more than was asked for.
    std::size_t size() const { return memory_ ? ::GlobalSize(data_) : 0; }

private:
    HANDLE data_;
    void* memory_;
};

// Our own format: the bytes with their length in front.
std::string exactBytes(const LockedMemory& memory, std::size_t documentLength)
{
    std::uint64_t length = 0;
    if (memory.size() < sizeof length)
        return {};
    std::memcpy(&length, memory.units<char>(), sizeof length);
    if (length > memory.size() - sizeof length)
        return {};
    text::checkRoomFor(std::size_t(length) + text::insertRoom(std::size_t(length), documentLength));
    return std::string(memory.units<char>() + sizeof length, std::size_t(length));
}

// CF_UNICODETEXT, converted where it lies, up to its terminator.
std::string unicodeText(const LockedMemory& memory, std::size_t documentLength)
{
    const auto* units = memory.units<char16_t>();
    if (!units)
        return {};
    const std::size_t most = memory.size() / sizeof(char16_t);
    text::checkRoomToInsert(most, documentLength);
    std::size_t length = 0;
    while (length < most && units[length] != u'\0')
        ++length;
    return text::bytesFromInput(std::u16string_view(units, length));
}

} // namespace

bool SystemClipboard::hasText()
{
    return ::IsClipboardFormatAvailable(CF_UNICODETEXT) || ::IsClipboardFormatAvailable(bytesFormat());
}

// The size the system gives each form is weighed before any of it is copied.
std::string SystemClipboard::pastedBytes()
{
    const OpenClipboard clipboard(owner_);
    if (!clipboard)
        return {};
    if (const HANDLE exact = ::GetClipboardData(bytesFormat()))
        if (std::string bytes = exactBytes(LockedMemory(exact), documentLength_); !bytes.empty())
            return bytes;
    const HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    return data ? unicodeText(LockedMemory(data), documentLength_) : std::string();
}

// The two forms are written straight into the memory the clipboard takes, so that a copy costs
// them and nothing more: the text, two bytes a character and a terminator, and the bytes with
// their length in front. Other programs get the text as WM_GETTEXT gives it, a NUL as its mark,
// so that it does not end the text there; the exact bytes travel in our own format.
void SystemClipboard::copyBytes(edit::TextView bytes, std::size_t alongside)
{
    const std::size_t textSize = (bytes.size() + 1) * sizeof(char16_t);
    const std::uint64_t length = bytes.size();
    const std::size_t exactSize = sizeof length + bytes.size();
    text::checkRoomFor(textSize + exactSize + alongside);
    GlobalMemory unicode(textSize);
    unicode.fill([&](void* memory) {
        auto* units = static_cast<char16_t*>(memory);
        std::size_t unit = 0;
        bytes.forEachPiece([&](std::string_view piece) {
            for (const char byte : piece)
                units[unit++] = char16_t(windowCharacterOf(static_cast<unsigned char>(byte)));
        });
        units[bytes.size()] = u'\0';
    });
    GlobalMemory exact(exactSize);
    exact.fill([&](void* memory) {
        auto* out = static_cast<char*>(memory);
        std::memcpy(out, &length, sizeof length);
        bytes.copyTo(edit::ByteOffset(), bytes.end(), out + sizeof length);
    });
    const OpenClipboard clipboard(owner_);
    if (!clipboard || !::EmptyClipboard())
        return;
    give(CF_UNICODETEXT, unicode.release());
    give(bytesFormat(), exact.release());
}

} // namespace skrivia::win32
