#pragma once
// A form's top-level window: sizeable, with the system menu and the minimise and maximise
// boxes, button-face background, placed at its designed position and outer size scaled to the
// monitor's density. Its close box hides it; the application decides what else a close means.
// Its components' windows are its children: they are laid out again, and their fonts made
// again, whenever the density or the form's font changes.
#include "CallbackList.h"
#include "DpiScale.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace skrivia::win32 {

class Font {
public:
    Font() = default;
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // For the density: height is the designed character height in pixels. Made anew only when
    // one of the three has changed.
    void make(const std::wstring& name, int height, int dpi);
    HFONT handle() const { return font_; }

private:
    HFONT font_ = nullptr;
    std::wstring name_;
    int height_ = 0;
    int dpi_ = 0;
};

// A component's window on the form, laid out from its designed geometry.
class FormChild {
public:
    virtual void layOut(int dpi) = 0;

protected:
    ~FormChild() = default;
};

class FormWindow {
public:
    // className: the form's kind, as "TForm1"; each kind is a window class of its own.
    explicit FormWindow(const std::wstring& className);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    HWND handle() const { return window_; }
    int dpi() const { return dpi_; }

    void setCaption(const std::wstring& caption);
    void setDesigned(int DesignedRect::*field, int value);
    void setFontName(const std::wstring& name);
    void setFontHeight(int height);
    HFONT font() const { return font_.handle(); }

    // showCommand as the system gives it: SW_SHOWNORMAL, SW_SHOWMAXIMIZED, ...
    void show(int showCommand = SW_SHOWNORMAL);
    void close();

    void addChild(FormChild& child);
    void removeChild(FormChild& child);
    // The control that has the focus whenever the window is active, until the user moves it.
    void setFocusControl(HWND control) { focus_ = control; }

    // A message the form's window procedure hands on to a part of the form before it handles
    // it itself: true when that part has handled it, result then being its answer.
    using MessageHook = std::function<bool(UINT, WPARAM, LPARAM, LRESULT& result)>;
    int addMessageHook(MessageHook hook);
    void removeMessageHook(int id);

    // Run before each showing, so that a part that is made whole only once the description has
    // been read (the menu bar) is there before the window is seen.
    std::function<void()> beforeShow;
    // After the close box, or close(), has hidden the window.
    std::function<void()> onClose;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT respond(UINT message, WPARAM wParam, LPARAM lParam);
    void place();
    void layOutChildren();
    void densityChanged(int dpi, const RECT& suggested);

    HWND window_ = nullptr;
    int dpi_ = designDpi; // the monitor's, once the window is made
    DesignedRect designed_;
    std::wstring fontName_ = L"MS Sans Serif";
    int fontHeight_ = 11;
    Font font_;
    std::vector<FormChild*> children_;
    CallbackList<bool(UINT, WPARAM, LPARAM, LRESULT&)> hooks_;
    HWND focus_ = nullptr;
};

} // namespace skrivia::win32
