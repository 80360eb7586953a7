#include "TApplication.h"

#include "FormPlatform.h"
#include "MessageLoop.h"
#include "WideText.h"

#include <windows.h>

#include <ole2.h>

#include <vector>

using skrivia::win32::utf8FromWide;
using skrivia::win32::wideFromUtf8;

namespace {

std::string applicationTitle;

std::wstring programPath()
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length < path.size())
            return std::wstring(path.data(), length);
        path.resize(path.size() * 2); // a long path, cut short: ask again with more room
    }
}

// How whoever started the program asked its first window to be shown: maximised, minimised or
// as it is designed.
int startupShowCommand()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    ::GetStartupInfoW(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWDEFAULT;
}

} // namespace

// The system's application is the process itself; what it holds is the user interface thread's
// COM apartment, a single-threaded one made before the first window, to which UI Automation
// brings a screen reader's calls to the edit area (EditAutomationElement.h).
class TApplication::Platform {
public:
    Platform() : apartment_(SUCCEEDED(::OleInitialize(nullptr))) {}
    ~Platform()
    {
        if (apartment_)
            ::OleUninitialize();
    }
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

private:
    bool apartment_;
};

TApplication::TApplication(int&, char**) : platform_(std::make_unique<Platform>())
{
    applicationTitle = titleFromProgramPath(utf8FromWide(programPath()));
}

TApplication::~TApplication() = default;

// Windows' own rule for letters: CharLowerBuff lowers what the system's case tables lower.
std::string TApplication::titleFromProgramPath(std::string_view programPath)
{
    std::wstring name = wideFromUtf8(programPath);
    if (const auto slash = name.find_last_of(L"\\/"); slash != std::wstring::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.find_last_of(L'.'); dot != std::wstring::npos && dot > 0)
        name.erase(dot);
    if (name.size() > 1)
        ::CharLowerBuffW(name.data() + 1, DWORD(name.size() - 1));
    return utf8FromWide(name);
}

std::string TApplication::Title()
{
    return applicationTitle;
}

void TApplication::adopt(std::unique_ptr<TForm> form)
{
    if (!mainForm_) {
        mainForm_ = form.get();
        mainForm_->platform().window().onClose = [] { ::PostQuitMessage(0); };
    }
    forms_.push_back(std::move(form));
}

int TApplication::Run()
{
    if (!mainForm_)
        return 0;
    mainForm_->platform().window().show(startupShowCommand());
    return skrivia::win32::runMessageLoop();
}
