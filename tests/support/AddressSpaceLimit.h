#pragma once
// Leaves the process only so much more memory than it holds now, as a machine without
// overcommit or a limit set with prlimit does: an allocation beyond that fails with
// std::bad_alloc. The old limit comes back when it ends. AddressSanitizer maps its own memory
// as it goes and cannot live under such a limit, so it has none there.
#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SKRIVIA_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKRIVIA_TEST_UNDER_ASAN 1
#endif
#endif

class AddressSpaceLimit {
public:
    static bool available()
    {
#ifdef SKRIVIA_TEST_UNDER_ASAN
        return false;
#else
        rlimit limit{};
        return ::getrlimit(RLIMIT_AS, &limit) == 0 && mappedBytes() > 0;
#endif
    }

    // Memory that the allocator holds free inside what is mapped would serve a large request
    // beyond the headroom. Called before a test builds its large texts: from a megabyte on,
    // each request is then mapped apart, and given back when it is freed.
    static void mapLargeAllocationsApart()
    {
#if defined(__GLIBC__)
        ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
        ::malloc_trim(0);
#endif
    }

    // Memory that the allocator holds free inside what is mapped is taken first, by ballast
    // held until the limit ends, so that the headroom is all there is.
    explicit AddressSpaceLimit(std::size_t headroom)
    {
        set_ = ::getrlimit(RLIMIT_AS, &old_) == 0;
        rlimit limit = old_;
        limit.rlim_cur = rlim_t(mappedBytes() + headroom);
        if (old_.rlim_max != RLIM_INFINITY && limit.rlim_cur > old_.rlim_max)
            limit.rlim_cur = old_.rlim_max;
        ballast_.reserve(maxBallast);
        set_ = set_ && ::setrlimit(RLIMIT_AS, &limit) == 0;
        if (!set_)
            return;
        while (ballast_.size() < maxBallast) {
            void* piece = std::malloc(ballastPiece);
            if (!piece)
                break;
            ballast_.push_back(piece);
        }
        // The pieces taken last are those mapped within the headroom: they go back.
        for (std::size_t mapped = 0; mapped < headroom && !ballast_.empty();
             mapped += ballastPiece) {
            std::free(ballast_.back());
            ballast_.pop_back();
        }
    }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;
    ~AddressSpaceLimit()
    {
        if (set_)
            ::setrlimit(RLIMIT_AS, &old_);
        for (void* piece : ballast_)
            std::free(piece);
    }

    bool inForce() const
    {
        return set_;
    }

private:
    // VmSize: every mapping the process holds, which is what the limit counts.
    static std::size_t mappedBytes()
    {
        std::ifstream status("/proc/self/status");
        std::string key;
        while (status >> key) {
            std::size_t kilobytes = 0;
            if (key == "VmSize:" && status >> kilobytes)
                return kilobytes * 1024;
            std::getline(status, key);
        }
        return 0;
    }

    static constexpr std::size_t ballastPiece = std::size_t(1) << 20;
    static constexpr std::size_t maxBallast = 16384; // 16 GB: more is not ours to fill

    rlimit old_{};
    bool set_ = false;
    std::vector<void*> ballast_;
};
