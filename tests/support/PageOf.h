#pragma once
// Large texts for tests. pageOf: long lines, so that what it costs to hold is its bytes rather
// than its line index: lines of one letter, each ended by CR LF, to at least the given size.
#include <cstddef>
#include <string>

inline std::string pageOf(std::size_t bytes, char letter, std::size_t lineLength = 998)
{
    std::string line(lineLength, letter);
    line += "\r\n";
    std::string page;
    page.reserve(bytes + line.size());
    while (page.size() < bytes)
        page += line;
    return page;
}

// A page of short paragraphs ended by CR LF, as a user's file is, cut to exactly bytes: work
// over it takes its time by its size alone.
inline std::string paragraphsOf(std::size_t bytes)
{
    const std::string paragraph = "<p>ett stycke text</p>\r\n";
    std::string page;
    page.reserve(bytes + paragraph.size());
    while (page.size() < bytes)
        page += paragraph;
    page.resize(bytes);
    return page;
}
