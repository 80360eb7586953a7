/*
 * Reads a file dialog's filter and filter index from a description, splitting the filter at each
 * bar into description and pattern pairs that replace the earlier entries.
 */
#include "TFileDialog.h"

void TFileDialog::setFilter(std::string_view filter)
{
    entries_.clear();
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const auto bar = filter.find('|', start);
        // For the last part bar is npos, so the length runs past the end and substr takes the
        // rest.
        parts.emplace_back(filter.substr(start, bar - start));
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    // Parts pair off, so "Text|*.txt|All|*.*" gives two entries, while an odd last part, or an
    // empty filter, adds none.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        entries_.push_back({parts[i], parts[i + 1]});
}

bool TFileDialog::applyProperty(std::string_view name, const DescriptionValue& value)
{
    if (name == "Filter")
        setFilter(codePageValue(value));
    else if (name == "FilterIndex")
        setFilterIndex(intValue(value));
    else
        return false;
    return true;
}
