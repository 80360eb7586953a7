#include "AvailableMemory.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

namespace fs = std::filesystem;

constexpr std::size_t unknown = std::numeric_limits<std::size_t>::max();
// Far beyond any machine's memory: what version 1 of the control groups says when a group has no
// limit (the largest page count a 64-bit counter holds, in bytes), and "max" in version 2.
constexpr std::size_t noLimitFrom = std::size_t(1) << 62;

fs::path& rootInUse()
{
    static fs::path root = "/";
    return root;
}

// What a MemoryFigure says, when one lives.
std::optional<std::size_t>& figureInUse()
{
    static std::optional<std::size_t> figure;
    return figure;
}

#ifndef _WIN32

// A path the system gives as absolute, under the root we read from.
fs::path under(const fs::path& root, const std::string& absolute)
{
    return root / fs::path(absolute).relative_path();
}

// The kernel's own estimate of what can be had without swapping: free memory and the caches
// it can drop.
std::optional<std::size_t> memAvailable(const fs::path& root)
{
    std::ifstream meminfo(root / "proc/meminfo");
    std::string key;
    while (meminfo >> key) {
        unsigned long long kilobytes = 0;
        if (key == "MemAvailable:" && meminfo >> kilobytes)
            return std::size_t(kilobytes) * 1024;
        std::getline(meminfo, key);
    }
    if (root != "/")
        return std::nullopt;
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        return std::size_t(pages) * std::size_t(pageSize);
    return std::nullopt;
}

// A number alone in a file; nothing when it is missing or says "max". Version 1 says no limit
// with a number near the largest a 64-bit page count allows: taken as it is, it limits nothing.
std::optional<std::size_t> numberIn(const fs::path& path)
{
    std::ifstream file(path);
    unsigned long long value = 0;
    if (file >> value)
        return value > unknown ? unknown : std::size_t(value);
    return std::nullopt;
}

// A count by its key in a group's memory.stat ("key value" lines).
std::optional<std::size_t> statIn(const fs::path& path, std::string_view wanted)
{
    std::ifstream stat(path);
    std::string key;
    unsigned long long value = 0;
    while (stat >> key >> value) {
        if (key == wanted)
            return value > unknown ? unknown : std::size_t(value);
    }
    return std::nullopt;
}

// One hierarchy's view of the program's group: where the group's folder is, and where the
// hierarchy's mount is, the highest folder we may see of it.
struct GroupPath {
    fs::path mount;
    fs::path group;
};

struct Hierarchy {
    bool v2 = false;   // the unified hierarchy
    std::string group; // the program's group in it, as /proc/self/cgroup names it
};

// The program's group in each hierarchy that holds memory: "0::/a/b" for version 2,
// "7:memory:/a/b" for version 1.
std::vector<Hierarchy> hierarchies(const fs::path& root)
{
    std::vector<Hierarchy> found;
    std::ifstream cgroup(root / "proc/self/cgroup");
    std::string line;
    while (std::getline(cgroup, line)) {
        const auto first = line.find(':');
        const auto second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string group = line.substr(second + 1);
        bool memory = false;
        std::istringstream names(controllers);
        for (std::string name; std::getline(names, name, ',');)
            memory = memory || name == "memory";
        if (line.compare(0, first, "0") == 0 && controllers.empty())
            found.push_back({true, group});
        else if (memory)
            found.push_back({false, group});
    }
    return found;
}

struct Mount {
    std::string root;  // the folder of the hierarchy that is mounted
    std::string point; // where
    bool v2 = false;
};

// The cgroup mounts from mountinfo: "id parent dev root point options [optional...] - type
// source super-options".
std::vector<Mount> cgroupMounts(const fs::path& root)
{
    std::vector<Mount> mounts;
    std::ifstream mountinfo(root / "proc/self/mountinfo");
    std::string line;
    while (std::getline(mountinfo, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, mountRoot, point, field;
        fields >> id >> parent >> device >> mountRoot >> point;
        while (fields >> field && field != "-") {
        }
        std::string type, source, options;
        fields >> type >> source >> options;
        if (type == "cgroup2")
            mounts.push_back({mountRoot, point, true});
        else if (type == "cgroup" && ("," + options + ",").find(",memory,") != std::string::npos)
            mounts.push_back({mountRoot, point, false});
    }
    if (mounts.empty() && !fs::exists(root / "proc/self/mountinfo")) {
        // Where the mounts cannot be read, the usual places.
        mounts.push_back({"/", "/sys/fs/cgroup", true});
        mounts.push_back({"/", "/sys/fs/cgroup/memory", false});
    }
    return mounts;
}

// Where the group lies under a mount of its hierarchy; nothing when the mount shows another
// part of the hierarchy.
std::optional<GroupPath> locate(const fs::path& root, const Mount& mount, const std::string& group)
{
    const fs::path mounted = fs::path(mount.root).lexically_normal();
    const fs::path relative = fs::path(group).lexically_normal().lexically_relative(mounted);
    if (relative.empty() || *relative.begin() == "..")
        return std::nullopt;
    const fs::path point = under(root, mount.point).lexically_normal();
    return GroupPath{point, relative == "." ? point : (point / relative).lexically_normal()};
}

// The room under each limit from the group up to the mount, the smallest of them. A group's
// usage counts the file cache its members read or wrote; the inactive part of it the kernel
// drops before it kills anyone, so it is room (memory.stat's inactive_file in version 2, and
// total_inactive_file, the group with those below it, in version 1).
std::optional<std::size_t> roomOnPath(const GroupPath& path, bool v2)
{
    const char* const limitName = v2 ? "memory.max" : "memory.limit_in_bytes";
    const char* const usageName = v2 ? "memory.current" : "memory.usage_in_bytes";
    const std::string_view cacheName = v2 ? "inactive_file" : "total_inactive_file";
    std::optional<std::size_t> room;
    fs::path folder = path.group;
    for (;;) {
        const auto limit = numberIn(folder / limitName);
        // A limit that limits nothing is not weighed against the usage: its statistics cost
        // the kernel a walk over the groups below it.
        auto used = limit && *limit < noLimitFrom ? numberIn(folder / usageName) : std::nullopt;
        if (limit && used) {
            *used -= std::min(*used, statIn(folder / "memory.stat", cacheName).value_or(0));
            const std::size_t here = *limit > *used ? *limit - *used : 0;
            room = std::min(room.value_or(unknown), here);
        }
        if (folder == path.mount || !folder.has_relative_path() || folder.parent_path() == folder)
            break;
        folder = folder.parent_path();
    }
    return room;
}

// Every limit that the kernel's out-of-memory killer enforces on this program, whatever the
// machine has free.
std::optional<std::size_t> controlGroupRoom(const fs::path& root)
{
    std::optional<std::size_t> room;
    const std::vector<Mount> mounts = cgroupMounts(root);
    for (const Hierarchy& hierarchy : hierarchies(root)) {
        for (const Mount& mount : mounts) {
            if (mount.v2 != hierarchy.v2)
                continue;
            const auto path = locate(root, mount, hierarchy.group);
            if (!path)
                continue;
            if (const auto here = roomOnPath(*path, mount.v2))
                room = std::min(room.value_or(unknown), *here);
            break; // one mount of a hierarchy shows all it can of the group
        }
    }
    return room;
}

#endif

} // namespace

std::size_t availableMemory(const std::filesystem::path& root)
{
#ifdef _WIN32
    static_cast<void>(root);
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!::GlobalMemoryStatusEx(&status))
        return unknown;
    const unsigned long long room = std::min(status.ullAvailPageFile, status.ullAvailVirtual);
    return room > unknown ? unknown : std::size_t(room);
#else
    return std::min(memAvailable(root).value_or(unknown), controlGroupRoom(root).value_or(unknown));
#endif
}

std::size_t availableMemory()
{
    return figureInUse() ? *figureInUse() : availableMemory(rootInUse());
}

MemoryRoot::MemoryRoot(std::filesystem::path root) : previous_(std::exchange(rootInUse(), std::move(root))) {}

MemoryRoot::~MemoryRoot()
{
    rootInUse() = std::move(previous_);
}

MemoryFigure::MemoryFigure(std::size_t bytes) : previous_(std::exchange(figureInUse(), bytes)) {}

MemoryFigure::~MemoryFigure()
{
    figureInUse() = previous_;
}

} // namespace skrivia::text
