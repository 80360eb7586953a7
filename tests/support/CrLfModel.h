#pragma once
// The edit area's line breaks, modelled byte by byte: CR LF, a lone CR and a lone LF each
// become CR LF. Kept plain on purpose, as the reference the real conversion is checked against.
#include <string>

inline std::string withCrLf(const std::string& bytes)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            out += "\r\n";
        } else {
            out += bytes[i];
        }
    }
    return out;
}
