#include "AvailableMemory.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace skrivia::text {
namespace {

constexpr std::size_t unknown = std::numeric_limits<std::size_t>::max();

#ifndef _WIN32

// The kernel's own estimate of what can be had without swapping: free memory and the caches
// it can drop.
std::optional<std::size_t> memAvailable()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    while (meminfo >> key) {
        unsigned long long kilobytes = 0;
        if (key == "MemAvailable:" && meminfo >> kilobytes)
            return std::size_t(kilobytes) * 1024;
        std::getline(meminfo, key);
    }
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        return std::size_t(pages) * std::size_t(pageSize);
    return std::nullopt;
}

std::optional<std::size_t> numberIn(const char* path)
{
    std::ifstream file(path);
    unsigned long long value = 0;
    if (file >> value)
        return std::size_t(value);
    return std::nullopt; // missing, or "max"
}

// A container's limit, which its out-of-memory killer enforces whatever the machine has free.
std::optional<std::size_t> controlGroupRoom()
{
    const auto limit = numberIn("/sys/fs/cgroup/memory.max");
    const auto used = numberIn("/sys/fs/cgroup/memory.current");
    if (!limit || !used)
        return std::nullopt;
    return *limit > *used ? *limit - *used : 0;
}

#endif

} // namespace

std::size_t availableMemory()
{
#ifdef _WIN32
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!::GlobalMemoryStatusEx(&status))
        return unknown;
    const unsigned long long room = std::min(status.ullAvailPageFile, status.ullAvailVirtual);
    return room > unknown ? unknown : std::size_t(room);
#else
    return std::min(memAvailable().value_or(unknown), controlGroupRoom().value_or(unknown));
#endif
}

std::size_t largestLoad(std::size_t capacity, std::size_t copiesHeld)
{
    constexpr std::size_t spare = std::size_t(64) << 20;
    const std::size_t available = availableMemory();
    const std::size_t room = available > spare ? (available - spare) / copiesHeld : 0;
    return std::min(capacity, room);
}

} // namespace skrivia::text
