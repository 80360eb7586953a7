// Loaded into the program under test by the window reader: a process's menus can be read only from
// inside it under Wine. On load it starts a thread that writes the menu bar of each of the
// process's top-level windows as JSON to %TEMP%\skrivia-menus-<process>.json (written aside,
// then renamed, so that a reader never sees half of it), then unloads itself, so that the next
// load reads the menus afresh.
#include "JsonText.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

HMODULE self = nullptr;

// A menu bar's items also carry their place on the screen, for a test that clicks them; an item
// of a menu that is not open has none.
std::string menuItems(HMENU menu, HWND bar = nullptr)
{
    std::string out = "[";
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 255;
        if (!::GetMenuItemInfoW(menu, UINT(i), TRUE, &info))
            continue;
        char fields[128];
        std::snprintf(fields, sizeof fields, "{\"id\": %u, \"separator\": %s, \"enabled\": %s, \"text\": ",
                      info.wID, (info.fType & MFT_SEPARATOR) ? "true" : "false",
                      (info.fState & MFS_DISABLED) ? "false" : "true");
        out += (i ? ", " : "") + std::string(fields) + quoted(text);
        RECT place{};
        if (bar && ::GetMenuItemRect(bar, menu, UINT(i), &place)) {
            char rectangle[96];
            std::snprintf(rectangle, sizeof rectangle, ", \"rect\": [%ld, %ld, %ld, %ld]", place.left, place.top,
                          place.right, place.bottom);
            out += rectangle;
        }
        if (info.hSubMenu)
            out += ", \"items\": " + menuItems(info.hSubMenu);
        out += "}";
    }
    return out + "]";
}

BOOL CALLBACK addWindow(HWND window, LPARAM found)
{
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    const HMENU menu = process == ::GetCurrentProcessId() ? ::GetMenu(window) : nullptr;
    if (menu) {
        auto& out = *reinterpret_cast<std::string*>(found);
        char head[64];
        std::snprintf(head, sizeof head, "%s{\"hwnd\": %llu, \"menu\": ", out.size() > 1 ? ",\n" : "\n",
                      static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
        out += head + menuItems(menu, window) + "}";
    }
    return TRUE;
}

DWORD WINAPI writeMenus(LPVOID)
{
    std::string out = "[";
    ::EnumWindows(addWindow, LPARAM(&out));
    out += "\n]\n";
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    const std::wstring stem = std::wstring(folder) + L"skrivia-menus-" + std::to_wstring(::GetCurrentProcessId());
    const std::wstring aside = stem + L".part";
    if (FILE* file = _wfopen(aside.c_str(), L"wb")) {
        std::fwrite(out.data(), 1, out.size(), file);
        std::fclose(file);
        ::MoveFileExW(aside.c_str(), (stem + L".json").c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    ::FreeLibraryAndExitThread(self, 0);
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        self = module;
        // Work begins once the loader is done with us: a thread started here waits for that.
        if (const HANDLE thread = ::CreateThread(nullptr, 0, writeMenus, nullptr, 0, nullptr))
            ::CloseHandle(thread);
    }
    return TRUE;
}
