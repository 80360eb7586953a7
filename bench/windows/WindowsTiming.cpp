// The Windows program's edit area timed as a user meets it: the main window built from its
// description, its edit area focused, files opened with TMemo::LoadFromFile, keys sent as the
// system sends them and each operation ended with its repaint; each beside its floor, measured
// in the same process. One line of JSON a case on stdout (see CaseResult.h).
//
// Usage: skrivia_windows_timing [--corpus DIR] [--page FILE] [--line FILE] [--cases A,B,...]
//                               [--time-limit SECONDS] [--min-time SECONDS] [--list]
// Exits with 0 when every case gave its figures.
#include "CaseProcess.h"
#include "TApplication.h"
#include "TimingCases.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>

namespace {

// The case that this process was started for, its line written to the file it was given.
int runAssignedCase(const TimingOptions& options, const CaseAssignment& assignment)
{
    std::ofstream result(assignment.resultFile.c_str(), std::ios::binary);
    try {
        for (const TimingCase& timingCase : timingCases(options)) {
            if (timingCase.name != assignment.name)
                continue;
            // Half the limit leaves the case time to finish the iteration it is in and report.
            const auto gather = std::chrono::duration<double>(options.timeLimitSeconds / 2);
            const Budget budget{
                options.minTimeSeconds * 1000,
                std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(gather)};
            result << resultLine(timingCase.name, timingCase.run(budget)) << '\n';
            return 0;
        }
        result << failureLine(assignment.name, "no such case") << '\n';
    } catch (const std::exception& e) {
        result << failureLine(assignment.name, e.what()) << '\n';
    }
    return 1;
}

int runAll(const TimingOptions& options)
{
    int failed = 0;
    for (const TimingCase& timingCase : selectedCases(options)) {
        if (options.list) {
            std::printf("%s\n", timingCase.name.c_str());
            continue;
        }
        const CaseOutcome outcome = runCaseProcess(timingCase.name, options.timeLimitSeconds);
        std::printf("%s\n", outcome.line.c_str());
        std::fflush(stdout);
        failed += outcome.finished ? 0 : 1;
    }
    return failed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    try {
        const TimingOptions options = parseTimingOptions(argc, argv);
        if (const auto assignment = caseAssignment())
            return runAssignedCase(options, *assignment);
        return runAll(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skrivia_windows_timing: %s\n", e.what());
        return 2;
    }
}
