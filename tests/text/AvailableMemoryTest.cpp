// The memory a load may take, read from a machine of the test's own: a faked /proc and cgroup
// tree in a temporary folder, with limits in both versions of the control groups, nested.
#include "text/AvailableMemory.h"

#include "MemoryGroup.h"
#include "TestFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <limits>
#include <fstream>
#include <string>
#include <vector>

namespace skrivia::text {
namespace {

using namespace skrivia::text::testing;

constexpr std::size_t MB = std::size_t(1) << 20;
constexpr std::size_t unknown = std::numeric_limits<std::size_t>::max();

struct FakeFile {
    std::string path; // under the root
    std::string text;
};

struct Machine {
    const char* name;
    std::vector<FakeFile> files;
    std::size_t available;
};

const std::string meminfo8G = "MemTotal:       16000000 kB\nMemFree:         1000000 kB\n"
                              "MemAvailable:    8388608 kB\nBuffers:          100000 kB\n";

// A desktop session: the program's scope in a slice, both under limits of their own, seen
// without a cgroup namespace; beside it a version 1 memory hierarchy, mounted where a hybrid
// system mounts it.
const std::string selfCgroup = "12:memory:/user.slice/app\n"
                               "1:name=systemd:/user.slice/app\n"
                               "0::/user.slice/user-1000.slice/app.scope\n";
const std::string mountinfo =
    "22 1 0:21 / /proc rw,nosuid - proc proc rw\n"
    "30 22 0:26 / /sys/fs/cgroup ro,nosuid shared:9 - tmpfs tmpfs ro,mode=755\n"
    "31 30 0:27 / /sys/fs/cgroup/unified rw,nosuid shared:10 - cgroup2 cgroup2 rw,nsdelegate\n"
    "35 30 0:31 / /sys/fs/cgroup/memory rw,nosuid shared:15 - cgroup cgroup rw,memory\n"
    "36 30 0:32 / /sys/fs/cgroup/cpu,cpuacct rw,nosuid shared:16 - cgroup cgroup rw,cpu,cpuacct\n";
const std::string v2 = "sys/fs/cgroup/unified/";
const std::string v1 = "sys/fs/cgroup/memory/";

std::vector<FakeFile> desktop(std::vector<FakeFile> groups)
{
    std::vector<FakeFile> files{{"proc/meminfo", meminfo8G},
                                {"proc/self/cgroup", selfCgroup},
                                {"proc/self/mountinfo", mountinfo}};
    files.insert(files.end(), groups.begin(), groups.end());
    return files;
}

std::string bytes(std::size_t count)
{
    return std::to_string(count) + "\n";
}

TEST(AvailableMemory, IsTheSmallestRoomOfTheMachineAndEveryGroupOnTheProgramsPath)
{
    const Machine machines[] = {
        {"only the machine", {{"proc/meminfo", meminfo8G}}, 8192 * MB},
        {"no limit anywhere", desktop({{v2 + "user.slice/memory.max", "max\n"}}), 8192 * MB},
        {"the scope's own limit, less its usage",
         desktop({{v2 + "user.slice/user-1000.slice/app.scope/memory.max", bytes(3000 * MB)},
                  {v2 + "user.slice/user-1000.slice/app.scope/memory.current", bytes(1000 * MB)}}),
         2000 * MB},
        {"the slice above it, tighter",
         desktop({{v2 + "user.slice/user-1000.slice/app.scope/memory.max", bytes(3000 * MB)},
                  {v2 + "user.slice/user-1000.slice/app.scope/memory.current", bytes(1000 * MB)},
                  {v2 + "user.slice/memory.max", bytes(4000 * MB)},
                  {v2 + "user.slice/memory.current", bytes(3500 * MB)}}),
         500 * MB},
        {"a version 1 group, tighter than the version 2 ones",
         desktop({{v2 + "user.slice/memory.max", bytes(4000 * MB)},
                  {v2 + "user.slice/memory.current", bytes(1000 * MB)},
                  {v1 + "user.slice/app/memory.limit_in_bytes", bytes(9223372036854771712ull)},
                  {v1 + "user.slice/app/memory.usage_in_bytes", bytes(200 * MB)},
                  {v1 + "user.slice/memory.limit_in_bytes", bytes(1200 * MB)},
                  {v1 + "user.slice/memory.usage_in_bytes", bytes(900 * MB)}}),
         300 * MB},
        {"a group over its limit",
         desktop({{v1 + "user.slice/app/memory.limit_in_bytes", bytes(100 * MB)},
                  {v1 + "user.slice/app/memory.usage_in_bytes", bytes(150 * MB)}}),
         0},
        // A group's usage counts the file cache its members have read: the inactive part of
        // it the kernel reclaims before it kills, so it is room. Version 1 says it for the
        // group with those below it as total_inactive_file, beside the group's own share.
        {"a version 1 group full of file cache that others left",
         desktop({{v1 + "user.slice/app/memory.limit_in_bytes", bytes(512 * MB)},
                  {v1 + "user.slice/app/memory.usage_in_bytes", bytes(480 * MB)},
                  {v1 + "user.slice/app/memory.stat",
                   "cache 440401920\nrss 52428800\ninactive_file 10485760\n"
                   "active_file 20971520\ntotal_cache 440401920\ntotal_inactive_file " +
                       std::to_string(430 * MB) + "\ntotal_active_file 20971520\n"}}),
         462 * MB},
        {"version 2 says it as inactive_file",
         desktop({{v2 + "user.slice/user-1000.slice/app.scope/memory.max", bytes(512 * MB)},
                  {v2 + "user.slice/user-1000.slice/app.scope/memory.current", bytes(500 * MB)},
                  {v2 + "user.slice/user-1000.slice/app.scope/memory.stat",
                   "anon 20971520\nfile 461373440\nactive_file 10485760\ninactive_file " +
                       std::to_string(400 * MB) + "\n"}}),
         412 * MB},
        {"the cache counted at each level of the path",
         desktop({{v2 + "user.slice/user-1000.slice/app.scope/memory.max", bytes(3000 * MB)},
                  {v2 + "user.slice/user-1000.slice/app.scope/memory.current", bytes(100 * MB)},
                  {v2 + "user.slice/memory.max", bytes(1000 * MB)},
                  {v2 + "user.slice/memory.current", bytes(900 * MB)},
                  {v2 + "user.slice/memory.stat", "inactive_file " + std::to_string(300 * MB) + "\n"}}),
         400 * MB},
        {"more cache than usage says, as a racing reading may give",
         desktop({{v1 + "user.slice/app/memory.limit_in_bytes", bytes(100 * MB)},
                  {v1 + "user.slice/app/memory.usage_in_bytes", bytes(50 * MB)},
                  {v1 + "user.slice/app/memory.stat", "total_inactive_file " + std::to_string(60 * MB) + "\n"}}),
         100 * MB},
        {"a limit in another part of the tree is not ours",
         desktop({{v2 + "system.slice/memory.max", bytes(10 * MB)},
                  {v2 + "system.slice/memory.current", bytes(5 * MB)}}),
         8192 * MB},
        // A container with its own cgroup namespace: its group is the root of what it sees.
        {"a container's namespace",
         {{"proc/meminfo", meminfo8G},
          {"proc/self/cgroup", "0::/\n"},
          {"proc/self/mountinfo", "40 30 0:27 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"},
          {"sys/fs/cgroup/memory.max", bytes(512 * MB)},
          {"sys/fs/cgroup/memory.current", bytes(12 * MB)}},
         500 * MB},
        // Without mountinfo, the usual mount point.
        {"no mountinfo",
         {{"proc/meminfo", meminfo8G},
          {"proc/self/cgroup", "0::/app.scope\n"},
          {"sys/fs/cgroup/app.scope/memory.max", bytes(700 * MB)},
          {"sys/fs/cgroup/app.scope/memory.current", bytes(100 * MB)}},
         600 * MB},
        {"nothing the system says", {}, unknown},
    };
    for (const Machine& machine : machines) {
        SCOPED_TRACE(machine.name);
        TempDir root;
        for (const FakeFile& file : machine.files) {
            fs::create_directories((root / file.path).parent_path());
            writeRaw(root / file.path, file.text);
        }
        EXPECT_EQ(availableMemory(root.path()), machine.available);
        const MemoryRoot seen(root.path());
        EXPECT_EQ(availableMemory(), machine.available);
    }
}

// A real group: a file another program read has left its pages in the group's cache, which the
// kernel reclaims before it would kill; a load there must not take them for memory in use.
TEST(AvailableMemory, AGroupsFileCacheLeftByAnotherReadIsRoom)
{
    const std::size_t limit = 256 * MB;
    const std::size_t cached = 200 * MB;
    TempDir dir;
    const fs::path file = dir / "cache";
    writeRaw(file, std::string(cached, 'c'));
    {
        // Written, then out of the cache, so that the read below charges its pages to the group.
        const int descriptor = ::open(file.c_str(), O_RDONLY);
        ASSERT_GE(descriptor, 0);
        ::fdatasync(descriptor);
        ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
        ::close(descriptor);
    }
    const MemoryGroup group(limit);
    if (!group.unavailable().empty())
        GTEST_SKIP() << group.unavailable();
    {
        std::ifstream read(file, std::ios::binary);
        std::vector<char> piece(1 << 20);
        while (read.read(piece.data(), std::streamsize(piece.size())) || read.gcount() > 0) {
        }
    }
    const std::size_t available = availableMemory();
    EXPECT_GT(available, limit - 48 * MB) << "the group's cache counted as memory in use";
    EXPECT_LE(available, limit);
}

} // namespace
} // namespace skrivia::text
