#pragma once
// What a folder holds, all the way down: each entry's path inside it, with its kind and, for a
// file, its bytes; for a link, its target; for a device, its numbers. Two listings are equal
// only when no entry was added, removed, replaced or written.
#include "NativeName.h"

#include <QString>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using Listing = std::map<std::string, std::string>;

inline std::string describeEntry(const std::filesystem::path& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return "(cannot stat)";
    if (S_ISREG(st.st_mode)) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return "file (unreadable)";
        return "file: " + std::string(std::istreambuf_iterator<char>(in), {});
    }
    if (S_ISDIR(st.st_mode))
        return "folder";
    if (S_ISLNK(st.st_mode))
        return "link to " + std::filesystem::read_symlink(path).native();
    if (S_ISFIFO(st.st_mode))
        return "fifo";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return std::string(S_ISCHR(st.st_mode) ? "character" : "block") + " device " +
               std::to_string(major(st.st_rdev)) + "," + std::to_string(minor(st.st_rdev));
    return "other";
}

inline Listing listingOf(const std::filesystem::path& folder)
{
    Listing listing;
    for (auto it = std::filesystem::recursive_directory_iterator(folder);
         it != std::filesystem::recursive_directory_iterator(); ++it)
        listing[it->path().lexically_relative(folder).native()] = describeEntry(it->path());
    return listing;
}

inline Listing listingOf(const QString& folder)
{
    return listingOf(std::filesystem::path(nativeOf(folder)));
}
