#pragma once
// What the file layer asks of the system, one small step at a time. The load and the safe save
// (TextFileLoad.cpp, TextFileSave.cpp) make every decision over these; each platform's file of
// primitives holds only its system calls and the mapping of their errors onto the answers
// here. None of them raises: they report, and the algorithm decides.
#include "File.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace skrivia::text::platform {

namespace fs = std::filesystem;
using Deadline = std::chrono::steady_clock::time_point;

// What one read or write did: moved count bytes (a read's 0 is the source's end), found that
// it would have to wait for the other end, or failed.
struct Transfer {
    enum class Outcome { moved, wouldWait, failed };
    Outcome outcome = Outcome::failed;
    std::size_t count = 0;
};

// ---- reading ----------------------------------------------------------------------------

struct Source {
    File file;
    std::optional<std::uint64_t> size; // a file on disk says it; a FIFO, pipe or device not
};

// Opens the file so that others may read it meanwhile but nobody write it: nothing for a
// folder, or for a file that someone holds locked or open for writing. A FIFO without a writer
// opens at once.
std::optional<Source> openForReading(const fs::path& path);

// Up to count bytes at offset; how many it read, 0 on an error. It may move where the next
// readSome reads: rewind() puts that back at the start.
std::size_t readAt(File& file, std::uint64_t offset, char* into, std::size_t count);
bool rewind(File& file);

// Lets a read or write of a FIFO, pipe or device say that it would wait rather than wait, so
// that the wait can be bounded. A platform whose transfers never wait says yes.
bool stopBlocking(File& file);

Transfer readSome(File& file, char* into, std::size_t count);
// Until the source has bytes, has ended or has failed (which the next read tells), but not
// past the deadline: false then.
bool awaitInput(File& file, Deadline deadline);

// ---- writing ----------------------------------------------------------------------------

Transfer writeSome(File& file, const char* bytes, std::size_t count);
// Until the target takes more bytes or has failed, but not past the deadline: false then.
bool awaitRoom(File& file, Deadline deadline);
// Every byte written is on the medium. A device or FIFO may say it has nothing to sync.
bool syncToDisk(File& file);
// The file ends at length.
bool cutAt(File& file, std::uint64_t length);

// Whether the process may give a file this length at all: a limit on a file's size
// (RLIMIT_FSIZE) refuses any write that reaches beyond it.
bool mayWriteLength(std::size_t length);

enum class Allocation { done, refused, unsupported };
// The system's own reservation of room for length bytes from the file's start, which changes
// neither its size (size) nor its bytes.
Allocation allocateRoom(File& file, std::uint64_t size, std::size_t length);
// Where the system cannot reserve room so, the file grown to length with nothing but zeros or
// holes after its old end, which takes the room for real.
bool growInto(File& file, std::uint64_t size, std::size_t length);

// ---- the file a save writes -------------------------------------------------------------

// What a new file must take over from the one it replaces, beyond its bytes.
#ifdef _WIN32
struct Metadata {
    unsigned long attributes = 0; // hidden, system and the like; 0 where they cannot be told
};
#else
struct Metadata {
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::uint32_t mode = 0;
};
#endif

struct FileFacts {
    bool storage = false; // a file on disk, rather than a device, FIFO or pipe
    std::optional<std::uint64_t> size;
    std::uint64_t links = 1; // the names it has
    Metadata metadata;
};
// Nothing where the system cannot say at all.
std::optional<FileFacts> describe(File& file);

// The file a save must replace: a symbolic link is followed so that the link stays a link, and
// one that points nowhere yet is dangling. Nothing for a name that cannot be saved to at all:
// a folder, a loop of links, a folder on the way that may not be entered, a file marked
// read-only where the platform marks files so.
struct Target {
    fs::path path;
    bool dangling = false;
};
std::optional<Target> locateTarget(const fs::path& path);

// The target opened for writing, which asks whether we may write it and keeps everyone who
// writes it out (a lock, or a share mode) until the save is done. No file and missing when
// there is none; no file otherwise when we may not, or someone else holds it.
struct Existing {
    File file;
    bool missing = false;
};
Existing openToReplace(const fs::path& path);

// A file that a save made, to be removed again if the save fails: its name, and on POSIX the
// device and inode that tell it from a file that took the name since.
struct MadeFile {
    fs::path name;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};
// Opens the file for writing where it lies, and makes it when it is not there: through a link
// that points nowhere, the file the link names. made says what this open made.
struct InPlace {
    File file;
    std::optional<MadeFile> made;
};
InPlace openInPlace(const fs::path& path);
void removeMade(const MadeFile& made);

// ---- the new file beside the target -----------------------------------------------------

enum class Creation {
    made,
    nameTaken,
    noRoom,        // the disk, or the user's quota, has no room for another file or its bytes
    folderRefuses, // the folder takes no new file of ours, though its files may be written
    failed,
};
struct Created {
    File file;
    Creation outcome = Creation::failed;
};
// A file under a name that nobody else's file has, a planted link included, that nobody else
// can have opened. replacing: what the file it is to replace is, where it replaces one.
Created createExclusive(const fs::path& path, const Metadata* replacing);
void removeFile(const fs::path& path);
unsigned long long processId();

// Gives the new file the owner and group of the old one, before its bytes are written: a
// change of owner clears the set-user-ID bit, which the mode then puts back. False when the
// new file cannot have them, as when a user saves a file that another user owns.
bool takeOwner(File& made, const Metadata& old);
// Gives it the rest of what the old file is beyond its bytes (mode, access control list,
// extended attributes), after the bytes are written, because a write clears the set-user-ID
// bit. False when any of it cannot be carried over.
bool takeModeAndAttributes(File& old, File& made, const Metadata& metadata);

enum class Replaced {
    done,
    refused,           // the name may not be given to another file, though the file may be written
    failed,            // the temporary file still has its own name
    failedHoldingText, // the old file has gone and the temporary one holds the only copy
};
// Gives the temporary file the target's name, durably. existing is the target as
// openToReplace opened it, or no file for a new one; a platform whose replace must open the
// old file itself lets go of it first.
Replaced replace(const fs::path& temporary, const fs::path& target, File& existing);

// Runs a save with what the system must hold back meanwhile: on POSIX the signals by which
// a refused call would end the program (SIGXFSZ beyond a limit on a file's size, SIGPIPE for
// a FIFO whose reader has gone), which then fail the call instead, and the signals that end
// it from outside (SIGTERM, SIGHUP, SIGINT), which are acted on once the save is done or
// undone. On Windows a session that ends waits for the window's thread, which the save holds.
void withoutFatalSignals(const std::function<void()>& save);

} // namespace skrivia::text::platform
