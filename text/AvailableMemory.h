#pragma once
// How much memory the program may still take before the system must refuse it or end the
// program: what the machine has free, within every memory limit of the control groups it runs
// in.
#include <cstddef>
#include <filesystem>
#include <optional>

namespace skrivia::text {

// Bytes; the largest size_t where the system does not say. On Linux: the smallest of the
// kernel's MemAvailable and, for each memory limit on the path from the program's own control
// group up to the root (cgroup v1 and v2, found through /proc/self/cgroup and
// /proc/self/mountinfo), that limit less the group's usage, its inactive file cache not counted
// (the kernel drops that before it kills). The files are read under root, so
// that a test can give the program a machine of its own; Windows asks GlobalMemoryStatusEx.
std::size_t availableMemory(const std::filesystem::path& root);
// The same under the root that a MemoryRoot names, else "/"; or what a MemoryFigure says.
std::size_t availableMemory();

// For tests: while it lives, availableMemory() reads the system's files under this folder.
class MemoryRoot {
public:
    explicit MemoryRoot(std::filesystem::path root);
    ~MemoryRoot();
    MemoryRoot(const MemoryRoot&) = delete;
    MemoryRoot& operator=(const MemoryRoot&) = delete;

private:
    std::filesystem::path previous_;
};

// For tests: while it lives, availableMemory() answers bytes, whatever the system says.
class MemoryFigure {
public:
    explicit MemoryFigure(std::size_t bytes);
    ~MemoryFigure();
    MemoryFigure(const MemoryFigure&) = delete;
    MemoryFigure& operator=(const MemoryFigure&) = delete;

private:
    std::optional<std::size_t> previous_;
};

} // namespace skrivia::text
