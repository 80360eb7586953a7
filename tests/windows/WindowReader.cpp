// Prints the windows on the desktop as JSON, for the Windows program's end-to-end tests: each
// top-level window with its class, text, rectangles (outer on the screen; client with its origin
// on the screen), styles, process, whether it is its thread's active window or keyboard focus,
// and its child windows; an edit control also with its text and selection. Given a process, it
// also reads that process's menu bars, from inside it: under Wine a menu can be read only by its
// own process, so the menu reader (skrivia_menu_reader.dll, beside this program) is loaded into
// it for one reading. The tests run it beside the program in the same Wine session and read its
// output:
//   {"windows": [...], "menus": [{"hwnd": ..., "menu": [items with text, state and items]}]}
//
// Usage: skrivia_window_reader.exe [PROCESS_ID]   (only that process's windows; default all)
#include "JsonText.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::wstring className(HWND window)
{
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return name;
}

// The text an edit control holds, through WM_GETTEXT: only a message reaches it in another
// process. A window that does not answer within two seconds gives none, and its selection reads
// as [0, 0]: a program that hangs fails its test instead of holding the reader up.
std::wstring editText(HWND window)
{
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return {};
    std::wstring text(std::size_t(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    ::SendMessageTimeoutW(window, WM_GETTEXT, WPARAM(text.size()), LPARAM(text.data()), SMTO_ABORTIFHUNG, 2000,
                          &copied);
    text.resize(std::size_t(copied));
    return text;
}

// Any other window's text as the system keeps it. InternalGetWindowText sends no message, so a
// window of a process that is busy or still starting cannot hold the window reader up; under Wine
// GetWindowTextLength sends one.
std::wstring windowText(HWND window)
{
    std::wstring text(1024, L'\0');
    text.resize(std::size_t(std::max(0, ::InternalGetWindowText(window, text.data(), int(text.size())))));
    return text;
}

// The keyboard focus and the active window of the window's own thread, which the system keeps
// for every thread: a test sees where its keys will go.
GUITHREADINFO threadState(HWND window)
{
    GUITHREADINFO state{};
    state.cbSize = sizeof state;
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &state);
    return state;
}

bool focusOf(HWND window)
{
    return threadState(window).hwndFocus == window;
}

bool activeOf(HWND window)
{
    return threadState(window).hwndActive == window;
}

std::string rectangle(const RECT& r)
{
    char out[96];
    std::snprintf(out, sizeof out, "[%ld, %ld, %ld, %ld]", r.left, r.top, r.right, r.bottom);
    return out;
}

std::string describe(HWND window);

struct Children {
    HWND parent;
    std::vector<HWND> windows;
};

// Every descendant is enumerated; only the direct children are kept, each describes its own.
BOOL CALLBACK addChild(HWND child, LPARAM found)
{
    auto& children = *reinterpret_cast<Children*>(found);
    if (::GetAncestor(child, GA_PARENT) == children.parent)
        children.windows.push_back(child);
    return TRUE;
}

std::string describe(HWND window)
{
    RECT outer{};
    ::GetWindowRect(window, &outer);
    RECT client{};
    ::GetClientRect(window, &client);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    const std::wstring kind = className(window);
    char head[320];
    std::snprintf(head, sizeof head,
                  "{\"hwnd\": %llu, \"id\": %ld, \"pid\": %lu, \"visible\": %s, \"enabled\": %s, "
                  "\"focused\": %s, \"active\": %s, \"style\": %lu, \"exStyle\": %lu, ",
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)),
                  long(::GetDlgCtrlID(window)), process, ::IsWindowVisible(window) ? "true" : "false",
                  ::IsWindowEnabled(window) ? "true" : "false", focusOf(window) ? "true" : "false",
                  activeOf(window) ? "true" : "false", DWORD(::GetWindowLongW(window, GWL_STYLE)),
                  DWORD(::GetWindowLongW(window, GWL_EXSTYLE)));
    std::string out = head;
    // The system's text box and the program's own edit window answer the same messages.
    const bool edit = _wcsicmp(kind.c_str(), L"Edit") == 0 || _wcsicmp(kind.c_str(), L"SkriviaEdit") == 0;
    out += "\"class\": " + quoted(kind) + ", \"text\": " + quoted(edit ? editText(window) : windowText(window));
    POINT clientOrigin{};
    ::ClientToScreen(window, &clientOrigin);
    char origin[64];
    std::snprintf(origin, sizeof origin, ", \"clientAt\": [%ld, %ld]", clientOrigin.x, clientOrigin.y);
    out += ", \"rect\": " + rectangle(outer) + ", \"client\": " + rectangle(client) + origin;
    if (edit) {
        DWORD start = 0;
        DWORD end = 0;
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(window, EM_GETSEL, WPARAM(&start), LPARAM(&end), SMTO_ABORTIFHUNG, 2000, &ignored);
        char selection[64];
        std::snprintf(selection, sizeof selection, ", \"selection\": [%lu, %lu]", start, end);
        out += selection;
    }
    Children children{window, {}};
    ::EnumChildWindows(window, addChild, LPARAM(&children));
    out += ", \"children\": [";
    for (std::size_t i = 0; i < children.windows.size(); ++i)
        out += (i ? ", " : "") + describe(children.windows[i]);
    return out + "]}";
}

std::wstring besideThisProgram(const wchar_t* name)
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    folder.resize(folder.find_last_of(L"\\/") + 1);
    return folder + name;
}

std::string fileText(const std::wstring& path)
{
    std::string text;
    if (FILE* file = _wfopen(path.c_str(), L"rb")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            text.append(buffer, got);
        std::fclose(file);
    }
    return text;
}

// Runs LoadLibraryW(reader) on a thread of the process: the reader writes the process's menus
// and unloads itself. Kernel32 lies at the same address in every process, LoadLibraryW too.
std::string menusOf(DWORD process)
{
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    const std::wstring written = std::wstring(folder) + L"skrivia-menus-" + std::to_wstring(process) + L".json";
    ::DeleteFileW(written.c_str());
    const std::wstring reader = besideThisProgram(L"skrivia_menu_reader.dll");
    const HANDLE target = ::OpenProcess(PROCESS_CREATE_THREAD | PROCESS_VM_OPERATION | PROCESS_VM_WRITE |
                                            PROCESS_QUERY_INFORMATION,
                                        FALSE, process);
    if (!target)
        return "null";
    const std::size_t bytes = (reader.size() + 1) * sizeof(wchar_t);
    void* remote = ::VirtualAllocEx(target, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    HANDLE thread = nullptr;
    if (remote && ::WriteProcessMemory(target, remote, reader.c_str(), bytes, nullptr)) {
        const auto load = reinterpret_cast<LPTHREAD_START_ROUTINE>(
            reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
        thread = ::CreateRemoteThread(target, nullptr, 0, load, remote, 0, nullptr);
    }
    if (thread) {
        ::WaitForSingleObject(thread, 5000);
        ::CloseHandle(thread);
    }
    std::string menus;
    for (int wait = 0; thread && wait < 500 && (menus = fileText(written)).empty(); ++wait)
        ::Sleep(10);
    if (remote)
        ::VirtualFreeEx(target, remote, 0, MEM_RELEASE);
    ::CloseHandle(target);
    ::DeleteFileW(written.c_str());
    return menus.empty() ? "null" : menus;
}

struct TopLevel {
    DWORD process;
    std::vector<HWND> windows;
};

BOOL CALLBACK addTopLevel(HWND window, LPARAM found)
{
    auto& topLevel = *reinterpret_cast<TopLevel*>(found);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (topLevel.process == 0 || process == topLevel.process)
        topLevel.windows.push_back(window);
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    TopLevel found{argc > 1 ? DWORD(std::wcstoul(argv[1], nullptr, 10)) : 0, {}};
    ::EnumWindows(addTopLevel, LPARAM(&found));
    std::string out = "{\"windows\": [";
    for (std::size_t i = 0; i < found.windows.size(); ++i)
        out += (i ? ",\n" : "\n") + describe(found.windows[i]);
    out += "\n],\n\"menus\": " + (found.process ? menusOf(found.process) : std::string("null")) + "}\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
