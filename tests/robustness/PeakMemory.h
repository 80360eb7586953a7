#pragma once
// The most memory the process has held, as the kernel counts it (VmHWM), and a way to start
// counting again from what it holds now, so that a test can measure one step.
#include <fstream>
#include <optional>
#include <string>

class PeakMemory {
public:
    // Writing 5 to clear_refs resets the peak to the current size (Linux 4.0 and later).
    static bool restart()
    {
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
        clear.close();
        return bool(clear) && peakBytes().has_value();
    }

    static std::optional<std::size_t> peakBytes() { return field("VmHWM:"); }
    static std::optional<std::size_t> currentBytes() { return field("VmRSS:"); }

private:
    static std::optional<std::size_t> field(const std::string& name)
    {
        std::ifstream status("/proc/self/status");
        std::string key;
        std::size_t kilobytes = 0;
        std::string unit;
        while (status >> key) {
            if (key == name && status >> kilobytes >> unit)
                return kilobytes * 1024;
            std::getline(status, key);
        }
        return std::nullopt;
    }
};
