#pragma once
// What a fuzz target does when a property fails: it says which one and aborts, so that
// libFuzzer reports the input as a crash and keeps it.
#include <cstdio>
#include <cstdlib>

inline void require(bool holds, const char* property)
{
    if (holds)
        return;
    std::fprintf(stderr, "property failed: %s\n", property);
    std::abort();
}
