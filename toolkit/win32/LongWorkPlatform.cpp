#include "LongWorkPlatform.h"

#include "MemoPlatform.h"
#include "WideText.h"

using skrivia::win32::wideFromUtf8;

LongWork::Platform::Platform(const TMemo& memo, Kind kind, Texts texts, bool stoppable)
    : texts_(std::move(texts)), form_(memo.platform().form()),
      edit_(memo.platform().edit()), editWasHeld_(edit_.heldStill()),
      pointer_(::LoadCursorW(nullptr, kind == Kind::search ? IDC_WAIT : IDC_APPSTARTING))
{
    edit_.holdStill(true);
    // The form and the edit area ask their owner first which pointer to show.
    cursorHook_ = form_.addMessageHook([this](UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_SETCURSOR)
            return false;
        ::SetCursor(pointer_);
        result = TRUE;
        return true;
    });
    ::SetCursor(pointer_);
    if (kind == Kind::search)
        return;
    const HWND owner = form_.handle();
    othersDisabled_.emplace(owner);
    ::EnableWindow(owner, FALSE);
    window_ = std::make_unique<skrivia::win32::ProgressWindow>(owner, wideFromUtf8(texts_.caption),
                                                               wideFromUtf8(texts_.action));
    if (!stoppable)
        pastStopping();
}

// The form is enabled before the window goes, so that it is the one activated then.
LongWork::Platform::~Platform()
{
    if (window_) {
        ::EnableWindow(form_.handle(), TRUE);
        window_.reset();
        othersDisabled_.reset();
    }
    form_.removeMessageHook(cursorHook_);
    edit_.holdStill(editWasHeld_);
    POINT at{};
    ::GetCursorPos(&at);
    ::SetCursorPos(at.x, at.y); // the pointer is asked for again where it is
}

void LongWork::Platform::show(const Shown& shown)
{
    if (window_)
        window_->showProgress(shown.percent, wideFromUtf8(shown.amount));
}

// Every message waiting is handled; the edit area, held still, refuses what would change it.
// A WM_QUIT is put back for the program's loop.
void LongWork::Platform::answer()
{
    if (!window_)
        return answerPaintingOnly();
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(int(message.wParam));
            return;
        }
        if (window_->takes(message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

// A search answers only the windows' painting: what the user types waits for its end.
void LongWork::Platform::answerPaintingOnly()
{
    MSG message{};
    while (::PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
        ::DispatchMessageW(&message);
}

void LongWork::Platform::pastStopping()
{
    if (window_)
        window_->pastStopping(wideFromUtf8(texts_.pastStopping));
}

bool LongWork::Platform::stopAsked() const
{
    return window_ && window_->stopAsked();
}
