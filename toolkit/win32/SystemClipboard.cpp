#include "SystemClipboard.h"

#include "EditWindowText.h"
#include "text/InputText.h"

#include <cstring>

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
HGLOBAL globalCopy(const void* data, std::size_t size)
{
    const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory)
        throw std::bad_alloc();
    std::memcpy(::GlobalLock(memory), data, size);
    ::GlobalUnlock(memory);
    return memory;
}

void give(UINT format, HGLOBAL memory)
{
    if (!::SetClipboardData(format, memory))
        ::GlobalFree(memory);
}

template <typename Unit> std::basic_string<Unit> read(HANDLE data, bool toTerminator)
{
    std::basic_string<Unit> out;
    if (const auto* units = static_cast<const Unit*>(::GlobalLock(data))) {
        const std::size_t most = ::GlobalSize(data) / sizeof(Unit);
        std::size_t length = 0;
        while (length < most && (!toTerminator || units[length] != Unit(0)))
            ++length;
        out.assign(units, length);
        ::GlobalUnlock(data);
    }
    return out;
}

} // namespace

bool SystemClipboard::hasText()
{
    return ::IsClipboardFormatAvailable(CF_UNICODETEXT) || ::IsClipboardFormatAvailable(bytesFormat());
}

std::string SystemClipboard::pastedBytes()
{
    const OpenClipboard clipboard(owner_);
    if (!clipboard)
        return {};
    if (const HANDLE exact = ::GetClipboardData(bytesFormat())) {
        std::string bytes = read<char>(exact, false);
        // Held with its length in front: the memory the system gives may be larger.
        std::uint64_t length = 0;
        if (bytes.size() >= sizeof length) {
            std::memcpy(&length, bytes.data(), sizeof length);
            if (length <= bytes.size() - sizeof length)
                return bytes.substr(sizeof length, std::size_t(length));
        }
    }
    const HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    if (!data)
        return {};
    const std::u16string text = read<char16_t>(data, true);
    text::checkRoomToInsert(text.size(), documentLength_);
    return text::bytesFromInput(text);
}

void SystemClipboard::copyBytes(std::string_view bytes)
{
    // Other programs get the text as WM_GETTEXT gives it, a NUL as its mark, so that it does not
    // end the text there; the exact bytes travel in our own format.
    std::wstring units = windowTextFromBytes(bytes);
    units += L'\0';
    std::string exact(sizeof(std::uint64_t), '\0');
    const std::uint64_t length = bytes.size();
    std::memcpy(exact.data(), &length, sizeof length);
    exact += bytes;
    const HGLOBAL text = globalCopy(units.data(), units.size() * sizeof(wchar_t));
    const HGLOBAL own = globalCopy(exact.data(), exact.size());
    const OpenClipboard clipboard(owner_);
    if (!clipboard || !::EmptyClipboard()) {
        ::GlobalFree(text);
        ::GlobalFree(own);
        return;
    }
    give(CF_UNICODETEXT, text);
    give(bytesFormat(), own);
}

} // namespace skrivia::win32
