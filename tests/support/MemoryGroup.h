#pragma once
// A memory group of the test's own (cgroup v1, as this machine has), made as root below the
// group the test runs in, with a limit; the test process joins it for as long as it lives, and
// goes back to its old group before the new one is removed. Where groups cannot be made (not
// root, no writable v1 memory hierarchy), unavailable() says why and the test skips.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

class MemoryGroup {
public:
    explicit MemoryGroup(std::size_t limit)
    {
        const std::string own = ownGroup();
        if (::geteuid() != 0) {
            why_ = "memory groups are made as root";
            return;
        }
        if (own.empty() || !std::filesystem::exists(mount / "memory.limit_in_bytes")) {
            why_ = "no cgroup v1 memory hierarchy at " + mount.string();
            return;
        }
        old_ = mount / std::filesystem::path(own).relative_path();
        path_ = old_ / ("skrivia-test-" + std::to_string(::getpid()));
        std::error_code error;
        if (!std::filesystem::create_directory(path_, error)) {
            why_ = "cannot make " + path_.string();
            path_.clear();
            return;
        }
        if (!write(path_ / "memory.limit_in_bytes", std::to_string(limit)) ||
            !write(path_ / "cgroup.procs", std::to_string(::getpid())))
            why_ = "cannot set the limit of " + path_.string() + " or join it";
    }
    MemoryGroup(const MemoryGroup&) = delete;
    MemoryGroup& operator=(const MemoryGroup&) = delete;
    ~MemoryGroup()
    {
        if (path_.empty())
            return;
        write(old_ / "cgroup.procs", std::to_string(::getpid()));
        std::error_code error;
        std::filesystem::remove(path_, error); // its cache goes to the group above
    }

    // Empty when the process is in the group under its limit.
    const std::string& unavailable() const { return why_; }

    static inline const std::filesystem::path mount = "/sys/fs/cgroup/memory";

private:
    static bool write(const std::filesystem::path& file, const std::string& text)
    {
        std::ofstream out(file);
        out << text << '\n';
        out.flush();
        return bool(out);
    }

    // The process's group in the v1 memory hierarchy: "4:memory:/a/b" in /proc/self/cgroup.
    static std::string ownGroup()
    {
        std::ifstream cgroup("/proc/self/cgroup");
        for (std::string line; std::getline(cgroup, line);) {
            const auto at = line.find(":memory:");
            if (at != std::string::npos)
                return line.substr(at + 8);
        }
        return {};
    }

    std::filesystem::path old_;
    std::filesystem::path path_;
    std::string why_;
};
