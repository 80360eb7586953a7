#pragma once
// The system's clipboard as the edit commands use it, in the document's bytes. A copy offers
// CF_UNICODETEXT through the code page for every program, a NUL as its mark, and the exact
// bytes in a format of our own, so that a paste back into the edit area keeps the NUL itself.
#include "edit/EditCommands.h"

#include <windows.h>

namespace skrivia::win32 {

class SystemClipboard final : public edit::Clipboard {
public:
    // documentLength: what a paste would be added to, for the check that it fits the memory.
    SystemClipboard(HWND owner, std::size_t documentLength) : owner_(owner), documentLength_(documentLength) {}

    std::string pastedBytes() override;
    void copyBytes(edit::TextView bytes, std::size_t alongside) override;

    static bool hasText();

private:
    HWND owner_;
    std::size_t documentLength_;
};

} // namespace skrivia::win32
