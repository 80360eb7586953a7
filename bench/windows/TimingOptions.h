#pragma once
// What one run of the timing program measures: the corpus files, the cases, and how long each
// case may take.
#include <filesystem>
#include <string>
#include <vector>

struct TimingOptions {
    std::filesystem::path corpus;            // --corpus, else SKRIVIA_CORPUS, else corpus
    std::string page = "html-100mb.html";    // --page: a large page of short lines
    std::string line = "minified-10mb.html"; // --line: one long line
    std::vector<std::string> cases;          // --cases: names or operations; empty for all
    double timeLimitSeconds = 20;            // --time-limit: a case still running is ended
    double minTimeSeconds = 1;               // --min-time: each measurement repeats this long
    bool list = false;                       // --list: the names of the cases, nothing run
};

// Raises std::invalid_argument for an unknown option or one without its value.
TimingOptions parseTimingOptions(int argc, char** argv);
