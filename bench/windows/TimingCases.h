#pragma once
// The cases: each an operation of the real edit area on a corpus file, named as the Linux rows
// are ("KeystrokeAtEnd/minified-10mb.html"), and timed beside its floor where it has one.
#include "CaseResult.h"
#include "TimingOptions.h"

#include <functional>
#include <string>
#include <vector>

struct TimingCase {
    std::string name;
    std::function<CaseResult(const Budget&)> run;
};

std::vector<TimingCase> timingCases(const TimingOptions& options);

// The cases that options.cases asks for, by name or by operation, in the order of the table;
// all of them when it asks for none. Raises std::invalid_argument for a name that is no case.
std::vector<TimingCase> selectedCases(const TimingOptions& options);
