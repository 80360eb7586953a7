/*
 * Turns the command line into a TimingOptions, starting from the defaults the struct declares. The
 * corpus comes first from SKRIVIA_CORPUS and can then be overridden by --corpus. Every option
 * except --list takes the next argument as its value and stores it through its own entry in a
 * table. A bad option or value ends the parse with std::invalid_argument, not with a partial
 * result.
 */
#include "TimingOptions.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace {

// Splits on commas and drops empty parts, so "a,,b," gives {"a", "b"} and an empty value asks for
// no case at all.
std::vector<std::string> commaSeparated(std::string_view text)
{
    std::vector<std::string> parts;
    while (!text.empty()) {
        const auto comma = text.find(',');
        if (const auto part = text.substr(0, comma); !part.empty())
            parts.emplace_back(part);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return parts;
}

double seconds(std::string_view option, const std::string& value)
{
    std::size_t used = 0;
    double parsed = 0;
    try {
        // std::stod throws invalid_argument or out_of_range, and both derive from
        // std::logic_error; setting used to 0 turns either into the error below.
        parsed = std::stod(value, &used);
    } catch (const std::logic_error&) {
        used = 0;
    }
    // A value with trailing text, such as "2s", stops the parse early, so used (1) differs from
    // the size (2); the negated comparison also rejects NaN along with zero and negatives.
    if (used != value.size() || !(parsed > 0))
        throw std::invalid_argument(std::string(option) + " needs a number of seconds above 0");
    return parsed;
}

} // namespace

TimingOptions parseTimingOptions(int argc, char** argv)
{
    TimingOptions options;
    const char* corpus = std::getenv("SKRIVIA_CORPUS");
    // An empty variable counts as unset.
    options.corpus = corpus && *corpus ? corpus : "corpus";
    using Setter = void (*)(TimingOptions&, std::string_view, const std::string&);
    const std::pair<std::string_view, Setter> valued[] = {
        {"--corpus",
         [](TimingOptions& o, std::string_view, const std::string& v) { o.corpus = v; }},
        {"--page", [](TimingOptions& o, std::string_view, const std::string& v) { o.page = v; }},
        {"--line", [](TimingOptions& o, std::string_view, const std::string& v) { o.line = v; }},
        {"--cases", [](TimingOptions& o, std::string_view,
                       const std::string& v) { o.cases = commaSeparated(v); }},
        {"--time-limit", [](TimingOptions& o, std::string_view name,
                            const std::string& v) { o.timeLimitSeconds = seconds(name, v); }},
        {"--min-time", [](TimingOptions& o, std::string_view name,
                          const std::string& v) { o.minTimeSeconds = seconds(name, v); }},
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--list") {
            options.list = true;
            continue;
        }
        const auto known = std::find_if(std::begin(valued), std::end(valued),
                                        [&](const auto& entry) { return entry.first == option; });
        if (known == std::end(valued))
            throw std::invalid_argument("unknown option " + std::string(option));
        // The option was the last argument, so there is no value to read.
        if (i + 1 == argc)
            throw std::invalid_argument(std::string(option) + " needs a value");
        // The ++i consumes the value so it is not read as an option; an option given twice keeps
        // its last value.
        known->second(options, option, argv[++i]);
    }
    return options;
}
