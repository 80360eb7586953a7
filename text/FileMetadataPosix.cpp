// What makes a file more than its bytes on POSIX: its owner, group, permission bits, access
// control list and extended attributes. A file that replaces another must take all of them,
// or the save would change who may read it.
#include "FilePrimitives.h"

#include <cerrno>
#include <optional>
#include <set>
#include <string>

#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

namespace skrivia::text::platform {
namespace {

#ifdef __linux__

// A file system without extended attributes has none to carry, and none to leave behind.
bool noAttributes(int error)
{
    return error == ENOTSUP || error == ENOSYS;
}

// The names of the file's extended attributes; nothing when they cannot be read. An attribute
// may be added between asking for the size and reading, so the read is tried again.
std::optional<std::set<std::string>> attributeNames(int fd)
{
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return noAttributes(errno) ? std::optional(std::set<std::string>{}) : std::nullopt;
        std::string list(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::flistxattr(fd, list.data(), list.size());
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return std::nullopt;
        list.resize(static_cast<std::size_t>(got));
        std::set<std::string> names;
        for (std::size_t start = 0; start < list.size();) {
            const std::size_t end = list.find('\0', start);
            names.insert(list.substr(start, end - start));
            start = end == std::string::npos ? list.size() : end + 1;
        }
        return names;
    }
}

std::optional<std::string> attributeValue(int fd, const std::string& name)
{
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0)
            return std::nullopt;
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return std::nullopt;
        value.resize(static_cast<std::size_t>(got));
        return value;
    }
}

// The new file may have been given attributes of its own by its folder, such as a default
// access control list; those the old file lacks must go.
bool takeAttributes(int oldFd, int newFd)
{
    const auto oldNames = attributeNames(oldFd);
    const auto newNames = attributeNames(newFd);
    if (!oldNames || !newNames)
        return false;
    for (const std::string& name : *oldNames) {
        const auto value = attributeValue(oldFd, name);
        if (!value || ::fsetxattr(newFd, name.c_str(), value->data(), value->size(), 0) != 0)
            return false;
    }
    for (const std::string& name : *newNames) {
        if (!oldNames->contains(name) && ::fremovexattr(newFd, name.c_str()) != 0)
            return false;
    }
    return true;
}

#else

// Elsewhere the attribute calls differ; a file keeps only what a new one of ours would have.
bool takeAttributes(int, int)
{
    return true;
}

#endif

} // namespace

bool takeOwner(File& made, const Metadata& old)
{
    const auto owner = static_cast<uid_t>(old.owner);
    const auto group = static_cast<gid_t>(old.group);
    // Not as root, the owner can only be the one we are; the group one of ours.
    if (::fchown(made.get(), owner, group) != 0 &&
        ::fchown(made.get(), static_cast<uid_t>(-1), group) != 0)
        return false;
    struct stat now {};
    return ::fstat(made.get(), &now) == 0 && now.st_uid == owner && now.st_gid == group;
}

bool takeModeAndAttributes(File& old, File& made, const Metadata& metadata)
{
    // The mode first: an access control list that follows sets the group bits from its mask.
    return ::fchmod(made.get(), static_cast<mode_t>(metadata.mode & 07777)) == 0 &&
           takeAttributes(old.get(), made.get());
}

} // namespace skrivia::text::platform
