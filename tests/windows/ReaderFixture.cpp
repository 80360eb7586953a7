// A window for the window reader's own test: a menu bar with a submenu, a separator, a disabled
// item and a shortcut text, a multi-line edit control with a selection, and a static text. It
// stays until it is closed.
#include <windows.h>

namespace {

LRESULT CALLBACK fixtureProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

HMENU fixtureMenu()
{
    const HMENU web = ::CreatePopupMenu();
    ::AppendMenuW(web, MF_STRING, 31, L"Html-kod\tCtrl+H");
    const HMENU file = ::CreatePopupMenu();
    ::AppendMenuW(file, MF_STRING, 11, L"Ny");
    ::AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(file, MF_STRING | MF_GRAYED, 12, L"Spara");
    ::AppendMenuW(file, MF_POPUP, UINT_PTR(web), L"web");
    const HMENU bar = ::CreateMenu();
    ::AppendMenuW(bar, MF_POPUP, UINT_PTR(file), L"Arkiv");
    return bar;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    WNDCLASSW kind{};
    kind.lpfnWndProc = fixtureProcedure;
    kind.hInstance = instance;
    kind.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    kind.lpszClassName = L"SkriviaReaderFixture";
    ::RegisterClassW(&kind);
    const HWND window = ::CreateWindowExW(0, kind.lpszClassName, L"Fönster \"ett\"", WS_OVERLAPPEDWINDOW, 40, 30,
                                          400, 300, nullptr, fixtureMenu(), instance, nullptr);
    const HWND edit = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"a\r\nb\u00E5c",
                                        WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN, 10, 10, 200,
                                        100, window, HMENU(101), instance, nullptr);
    ::SendMessageW(edit, EM_SETSEL, 1, 4);
    ::CreateWindowExW(0, L"STATIC", L"Etikett", WS_CHILD | WS_VISIBLE, 10, 120, 80, 20, window, HMENU(102),
                      instance, nullptr);
    ::ShowWindow(window, show);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
