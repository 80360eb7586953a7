/*
 * Writes a save into the file that already holds the name. writeNewInPlace opens or makes the
 * target, and a MadeFileGuard removes a file that this open made unless the save succeeds.
 * writeExistingInPlace describes the open file. writeWhereItLies then tells the progress that the
 * write is past stopping and takes one of two paths. A file on disk reserves room, rewinds, writes
 * with no idle limit, cuts to the new length and syncs. Anything else switches to non-blocking and
 * writes within the idle limit. Failures raise through streamWriteError or cannotCreate.
 */
#include "InPlaceWrite.h"

#include "FileErrors.h"
#include "FileTransfer.h"

#include <optional>
#include <utility>

namespace skrivia::text {
namespace {

using file_errors::cannotCreate;
using file_errors::streamWriteError;
using platform::File;

// Removes the file that a save made, unless the save has succeeded. Our own file goes first:
// Windows deletes no file that is open without sharing deletion.
class MadeFileGuard {
public:
    MadeFileGuard(File& file, std::optional<platform::MadeFile> made)
        : file_(file), made_(std::move(made))
    {
    }
    MadeFileGuard(const MadeFileGuard&) = delete;
    MadeFileGuard& operator=(const MadeFileGuard&) = delete;
    ~MadeFileGuard()
    {
        if (!made_)
            return;
        file_ = File();
        platform::removeMade(*made_);
    }
    // Called only after the write and close succeeded; a raise before this leaves made_ set, so
    // the destructor removes the file.
    void release() { made_.reset(); }

private:
    File& file_;
    std::optional<platform::MadeFile> made_;
};

void writeStorage(File& file, std::uint64_t size, BytePieces bytes, Progress* progress)
{
    const std::size_t length = sizeOf(bytes);
    // size is the file's old length. Room is reserved before the rewind, so a full disk fails
    // before any old byte changes.
    if (!reserveRoom(file, size, length) || !platform::rewind(file))
        streamWriteError();
    // Cutting after the write drops the old tail: a 100-byte file given 60 bytes keeps 60.
    if (!writeAll(file, bytes, std::nullopt, progress) || !platform::cutAt(file, length) ||
        !syncAnswering(file, length, progress))
        streamWriteError();
}

void writeStream(File& file, BytePieces bytes, std::chrono::milliseconds idleLimit,
                 Progress* progress)
{
    // Non-blocking writes report wouldWait instead of hanging, which lets writeAll apply the idle
    // limit.
    if (!platform::stopBlocking(file) || !writeAll(file, bytes, idleLimit, progress))
        streamWriteError();
    syncAnswering(file, sizeOf(bytes), progress); // a device or FIFO has nothing to sync and may say so
}

} // namespace

bool reserveRoom(File& file, std::uint64_t size, std::size_t length)
{
    if (length == 0)
        return true;
    if (!platform::mayWriteLength(length))
        return false;
    // Refused fails at once; only unsupported falls back to growing the file.
    switch (platform::allocateRoom(file, size, length)) {
    case platform::Allocation::done:
        return true;
    case platform::Allocation::refused:
        return false;
    case platform::Allocation::unsupported:
        break;
    }
    if (platform::growInto(file, size, length))
        return true;
    // A failed grow may have lengthened the file, so it is cut back to its old size.
    platform::cutAt(file, size);
    return false;
}

void writeWhereItLies(File& file, const platform::FileFacts& facts, BytePieces bytes,
                      std::chrono::milliseconds idleLimit, Progress* progress)
{
    // A file on disk needs its size to reserve room, so one without a size cannot be written.
    if (facts.storage && !facts.size)
        streamWriteError();
    if (progress)
        progress->pastStopping();
    if (facts.storage)
        writeStorage(file, *facts.size, bytes, progress);
    else
        writeStream(file, bytes, idleLimit, progress);
    if (!file.close())
        streamWriteError();
}

void writeExistingInPlace(const std::filesystem::path& shown, File& file, BytePieces bytes,
                          std::chrono::milliseconds idleLimit, Progress* progress)
{
    const std::optional<platform::FileFacts> facts = platform::describe(file);
    if (!facts)
        cannotCreate(shown);
    writeWhereItLies(file, *facts, bytes, idleLimit, progress);
}

void writeNewInPlace(const std::filesystem::path& shown, const std::filesystem::path& path,
                     BytePieces bytes, std::chrono::milliseconds idleLimit,
                     Progress* progress)
{
    platform::InPlace target = platform::openInPlace(path);
    if (!target.file.valid())
        cannotCreate(shown);
    // The guard is made before writing, so any raise from writeExistingInPlace removes a file that
    // the open made.
    MadeFileGuard guard(target.file, std::move(target.made));
    writeExistingInPlace(shown, target.file, bytes, idleLimit, progress);
    guard.release();
}

} // namespace skrivia::text
