#pragma once
// A small tmpfs of a test's own, for a disk that is full or read-only. Only root may mount;
// a test that needs one skips when mounted() is false. Unmounted when it goes.
#include "NativeName.h"

#include <QDir>
#include <QString>

#include <string>

#include <sys/mount.h>
#include <unistd.h>

class Tmpfs {
public:
    Tmpfs(const QString& at, const std::string& options) : at_(nativeOf(at))
    {
        QDir().mkpath(at);
        mounted_ =
            ::geteuid() == 0 && ::mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    Tmpfs(const Tmpfs&) = delete;
    Tmpfs& operator=(const Tmpfs&) = delete;
    ~Tmpfs()
    {
        if (mounted_ && ::umount(at_.c_str()) != 0)
            ::umount2(at_.c_str(), MNT_DETACH);
    }

    bool mounted() const { return mounted_; }

    bool makeReadOnly() { return remount(MS_RDONLY); }
    bool makeWritable() { return remount(0); }

private:
    bool remount(unsigned long flags)
    {
        return ::mount("tmpfs", at_.c_str(), "tmpfs", MS_REMOUNT | flags, nullptr) == 0;
    }

    std::string at_;
    bool mounted_ = false;
};
