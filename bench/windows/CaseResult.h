#pragma once
// What one case measured, and the one line of JSON that says it, which bench/report reads:
//   {"name": "Load/html-100mb.html", "file_MB": 100.0, "mean_ms": 61.2, "iterations": 16,
//    "floor": "FloorRead", "floor_ms": 30.5, "ratio": 2.01}
// with "first_ms" for the first operation after the load where a case times it apart,
// "paused_first_ms" for the first after a fresh load and a user's pause, and
//   {"name": "...", "error": "timed out after 20 s"}
// for a case that gave no figures.
#include "Measure.h"

#include <optional>
#include <string>

struct Floor {
    std::string name; // as the Linux rows name it: FloorRead, FloorMemchr
    Measured measured;
};

struct CaseResult {
    double fileMB = 0;
    Measured operation;
    std::optional<double> firstMs;
    std::optional<Floor> floor;
    std::optional<double> pausedFirstMs = std::nullopt;
};

std::string resultLine(const std::string& name, const CaseResult& result);
std::string failureLine(const std::string& name, const std::string& error);
