#pragma once
// Each case runs in a process of its own, this program started again: a case that hangs (an edit
// control that freezes on a long line) is ended at its time limit and the next case still runs,
// and no case inherits another's memory or windows.
#include <optional>
#include <string>

// Set in the environment of the process that runs one case: the case's name, and the file that
// the process writes its one line into.
inline constexpr wchar_t caseVariable[] = L"SKRIVIA_TIMING_CASE";
inline constexpr wchar_t resultVariable[] = L"SKRIVIA_TIMING_RESULT";

struct CaseOutcome {
    std::string line; // the case's line: its figures, or what stopped it
    bool finished;    // false when it gave no figures
};

// Runs the case in a new process with this program's own command line, and ends it when it is
// still running after timeLimitSeconds.
CaseOutcome runCaseProcess(const std::string& name, double timeLimitSeconds);

// In the process that runs one case: the case's name, and where its line goes.
struct CaseAssignment {
    std::string name;
    std::wstring resultFile;
};
std::optional<CaseAssignment> caseAssignment();
