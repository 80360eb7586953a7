#pragma once
// The wrap rule written the slow way, for tests to hold the layout against.
#include "edit/Layout.h"

#include <algorithm>
#include <string>
#include <vector>

namespace skrivia::edit::test {

inline Subpixels widthOf(const std::string& row, const skrivia::edit::LayoutMetrics& metrics)
{
    Subpixels x{0};
    for (const char c : row) {
        const auto byte = static_cast<unsigned char>(c);
        x = byte == '\t' ? (x / metrics.tabWidth + 1) * metrics.tabWidth
                         : x + metrics.advance[byte];
    }
    return x;
}

// The rows of a line: the longest prefix that fits (one byte at least), cut
// back to just after its last space when it has one and is not the whole rest.
inline std::vector<std::string> referenceRows(const std::string& line,
                                              const skrivia::edit::LayoutMetrics& metrics)
{
    std::vector<std::string> rows;
    std::string rest = line;
    do {
        std::size_t fits = 1;
        while (fits < rest.size() &&
               widthOf(rest.substr(0, fits + 1), metrics) <= metrics.wrapWidth)
            ++fits;
        if (rest.size() > fits) {
            const std::size_t space = rest.substr(0, fits).rfind(' ');
            if (space != std::string::npos)
                fits = space + 1;
        }
        rows.push_back(rest.substr(0, std::min(fits, rest.size())));
        rest.erase(0, rows.back().size());
    } while (!rest.empty());
    return rows;
}

} // namespace skrivia::edit::test
