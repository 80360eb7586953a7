/*
 * Formats a case's outcome as one JSON object on one line, with names and errors quoted through
 * UTF-16 and every measured figure given to four decimals.
 */
#include "CaseResult.h"

#include "JsonText.h"
#include "text/Utf16.h"

#include <cstdio>

namespace {

// Escaped as the window reader escapes its texts.
std::string jsonString(const std::string& text)
{
    const std::u16string units = skrivia::text::utf16FromUtf8(text);
    return quoted(std::wstring(units.begin(), units.end()));
}

std::string number(double value)
{
    char text[32];
    // For example, 61.2 becomes 61.2000, and a ratio of 61.2 over 30.5 becomes 2.0066.
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

} // namespace

std::string resultLine(const std::string& name, const CaseResult& result)
{
    std::string line = "{\"name\": " + jsonString(name) +
                       ", \"file_MB\": " + number(result.fileMB) +
                       ", \"mean_ms\": " + number(result.operation.meanMs) +
                       ", \"iterations\": " + std::to_string(result.operation.iterations);
    // Each optional figure is appended only when the case set it, so which keys appear varies from
    // line to line.
    if (result.firstMs)
        line += ", \"first_ms\": " + number(*result.firstMs);
    if (result.pausedFirstMs)
        line += ", \"paused_first_ms\": " + number(*result.pausedFirstMs);
    if (result.floor) {
        const double floorMs = result.floor->measured.meanMs;
        line +=
            ", \"floor\": " + jsonString(result.floor->name) + ", \"floor_ms\": " + number(floorMs);
        if (floorMs > 0) // below the clock's resolution, the floor gives no ratio
            line += ", \"ratio\": " + number(result.operation.meanMs / floorMs);
    }
    return line + "}";
}

std::string failureLine(const std::string& name, const std::string& error)
{
    return "{\"name\": " + jsonString(name) + ", \"error\": " + jsonString(error) + "}";
}
