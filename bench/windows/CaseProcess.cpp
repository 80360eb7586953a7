/*
 * Runs one named case in a child copy of this program and reads back its one result line. The
 * parent passes the case's name and a fresh temporary file through two environment variables,
 * which the child inherits. It then waits up to the time limit and turns a timeout, a failed start
 * or an empty file into a failure line. In the child, caseAssignment reads the same variables
 * back.
 */
#include "CaseProcess.h"

#include "CaseResult.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace {

std::wstring wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end()); // case names are ASCII
}

std::wstring variable(const wchar_t* name)
{
    // An unset variable and an empty one both come back empty. Otherwise the first call gives the
    // size with its terminating null, and the second call's return, which leaves the null out,
    // trims the string.
    const DWORD length = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (length == 0)
        return {};
    std::wstring value(length, L'\0');
    value.resize(::GetEnvironmentVariableW(name, value.data(), length));
    return value;
}

std::wstring newResultFile()
{
    wchar_t folder[MAX_PATH + 1] = {};
    wchar_t file[MAX_PATH + 1] = {};
    // GetTempFileNameW with zero creates the file, so an empty file afterwards means the child
    // wrote nothing.
    if (!::GetTempPathW(MAX_PATH + 1, folder) || !::GetTempFileNameW(folder, L"skt", 0, file))
        throw std::runtime_error("no temporary file for a case's result");
    return file;
}

std::string firstLineOf(const std::wstring& file)
{
    std::ifstream in(file.c_str(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without a newline the whole text is the line, and an unreadable file gives an empty one.
    return text.substr(0, text.find('\n'));
}

// A process handle that is closed with its owner.
struct OwnedProcess {
    PROCESS_INFORMATION info{};
    ~OwnedProcess()
    {
        if (info.hProcess)
            ::CloseHandle(info.hProcess);
        if (info.hThread)
            ::CloseHandle(info.hThread);
    }
};

std::wstring programPath()
{
    std::vector<wchar_t> path(MAX_PATH);
    // A truncated path fills the buffer exactly, so the buffer doubles until the returned length
    // is shorter: 260, then 520, then 1040.
    while (::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())) >= path.size())
        path.resize(path.size() * 2);
    return path.data();
}

} // namespace

CaseOutcome runCaseProcess(const std::string& name, double timeLimitSeconds)
{
    const std::wstring resultFile = newResultFile();
    ::SetEnvironmentVariableW(caseVariable, wide(name).c_str());
    ::SetEnvironmentVariableW(resultVariable, resultFile.c_str());
    std::wstring commandLine = ::GetCommandLineW();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    OwnedProcess process;
    const BOOL started =
        ::CreateProcessW(programPath().c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                         nullptr, nullptr, &startup, &process.info);
    ::SetEnvironmentVariableW(caseVariable, nullptr);
    ::SetEnvironmentVariableW(resultVariable, nullptr);
    if (!started) {
        ::DeleteFileW(resultFile.c_str());
        return {failureLine(name, "cannot start its process"), false};
    }
    const DWORD limitMs = DWORD(timeLimitSeconds * 1000);
    CaseOutcome outcome;
    if (::WaitForSingleObject(process.info.hProcess, limitMs) == WAIT_TIMEOUT) {
        ::TerminateProcess(process.info.hProcess, 1);
        ::WaitForSingleObject(process.info.hProcess, INFINITE);
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", timeLimitSeconds);
        outcome = {failureLine(name, std::string("timed out after ") + limit + " s"), false};
    } else {
        DWORD exitCode = 0;
        ::GetExitCodeProcess(process.info.hProcess, &exitCode);
        std::string line = firstLineOf(resultFile);
        if (line.empty())
            outcome = {failureLine(name, "ended with exit code " + std::to_string(exitCode)),
                       false};
        else
            outcome = {std::move(line), exitCode == 0};
    }
    ::DeleteFileW(resultFile.c_str());
    return outcome;
}

std::optional<CaseAssignment> caseAssignment()
{
    const std::wstring name = variable(caseVariable);
    if (name.empty())
        return std::nullopt;
    return CaseAssignment{std::string(name.begin(), name.end()), variable(resultVariable)};
}
