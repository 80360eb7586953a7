/*
 * Builds the program's three forms for one test, owning them and publishing them under their
 * global names until the object is destroyed. Free helpers drain this thread's queue through the
 * application's filter, find a menu command by its text, and read a window's text and class.
 * ScratchFolder gives a test a folder of temporary files that it removes with itself.
 */
#include "AppForms.h"

#include "EditWindow.h"
#include "FormPlatform.h"
#include "MessageLoop.h"
#include "TApplication.h"

#include <fstream>
#include <iterator>
#include <random>

AppForms::AppForms()
    : form1_(createForm<TForm1>()), form3_(createForm<TForm3>()), form4_(createForm<TForm4>())
{
    Form1 = form1_.get();
    Form3 = form3_.get();
    Form4 = form4_.get();
}

// The forms are destroyed after this body runs, so the global names are cleared before their forms
// go.
AppForms::~AppForms()
{
    Form1 = nullptr;
    Form3 = nullptr;
    Form4 = nullptr;
}

HWND AppForms::windowOf(TForm& form)
{
    return form.platform().window().handle();
}

HWND AppForms::edit() const
{
    return ::FindWindowExW(main(), nullptr, skrivia::win32::EditWindow::className, nullptr);
}

void pumpMessages()
{
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // A message the filter takes is neither translated nor dispatched.
        if (skrivia::win32::filterMessage(message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

UINT commandOf(HMENU menu, const std::wstring& text)
{
    // Depth-first: a submenu's own text is never compared, and the first match wins.
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        if (const HMENU submenu = ::GetSubMenu(menu, i)) {
            if (const UINT found = commandOf(submenu, text))
                return found;
            continue;
        }
        // Text longer than 127 characters is cut short and so never matches.
        wchar_t itemText[128] = {};
        ::GetMenuStringW(menu, UINT(i), itemText, 127, MF_BYPOSITION);
        if (text == itemText)
            return ::GetMenuItemID(menu, i);
    }
    return 0;
}

std::wstring windowText(HWND window)
{
    // One more character for the terminator; the string is then cut to the count actually copied.
    std::wstring text(std::size_t(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(std::size_t(::GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

std::wstring className(HWND window)
{
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

ScratchFolder::ScratchFolder()
    : path_(std::filesystem::temp_directory_path() / ("skrivia-win32-" + std::to_string(std::random_device()())))
{
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    // Write permission is added first, so that read-only files can also be removed; errors are
    // ignored so the destructor never throws.
    for (const auto& entry : std::filesystem::directory_iterator(path_, ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path ScratchFolder::write(const std::string& name, const std::string& bytes) const
{
    const auto file = path_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

std::string ScratchFolder::read(const std::string& name) const
{
    std::ifstream file(path_ / name, std::ios::binary);
    // A missing file reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
