#pragma once
// What makes a file more than its bytes on POSIX: its owner, group, permission bits, access
// control list and extended attributes. A file that replaces another must take all of them,
// or the save would change who may read it.
#ifndef _WIN32

#include <sys/stat.h>

namespace skrivia::text {

// Gives the new file the owner and group of the old one. False when we may not, as when a
// user saves a file that another user owns; the new file must then not replace the old one.
bool takeOwner(int newFd, const struct stat& old);

// Gives the new file the old one's permission bits and exactly its extended attributes, the
// access control list among them. Called after the bytes are written, because a write clears
// the set-user-ID bit. False when any of them cannot be carried over.
bool takeModeAndAttributes(int oldFd, int newFd, const struct stat& old);

} // namespace skrivia::text

#endif // _WIN32
