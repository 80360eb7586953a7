// The safe save, the same on every platform: which targets are written in place and which are
// replaced, the new file beside the target and what it takes over from the old one, and what a
// failed save leaves behind (nothing that it made).
#include "TextFile.h"

#include "FileErrors.h"
#include "FilePrimitives.h"
#include "FileTransfer.h"
#include "InPlaceWrite.h"
#include "TemporaryFile.h"

#include <optional>

namespace skrivia::text {
namespace {

namespace fs = std::filesystem;
using file_errors::cannotCreate;
using file_errors::streamWriteError;
using platform::File;
using std::chrono::milliseconds;

// Where no new file can take the old one's place: the old file where it lies, or for a target
// that was not there, the file made where the name leads.
void writeInPlaceInstead(const fs::path& shown, const fs::path& target, File& existing,
                         bool targetExisted, BytePieces bytes, milliseconds idleLimit,
                         Progress* progress)
{
    if (!targetExisted)
        return writeNewInPlace(shown, target, bytes, idleLimit, progress);
    if (!existing.valid())
        existing = platform::openToReplace(target).file; // let go of for the replace
    if (!existing.valid())
        cannotCreate(shown);
    writeExistingInPlace(shown, existing, bytes, idleLimit, progress);
}

// Writes the bytes into a new file beside the target and gives it the target's name. old is
// what the target is, and existing the target open, or nothing for a new file. Falls back on
// writing in place only where no new file can take the old one's place, or could only take it
// as a file with another owner, group, mode or attributes. A disk without room for a second
// copy fails the save: writing in place would gamble the old text on the room that is left.
// Stopped by its progress while it writes the new file, it removes that file.
void replaceThroughTemporary(const fs::path& shown, const fs::path& target, File& existing,
                             const platform::FileFacts* old, BytePieces bytes,
                             milliseconds idleLimit, Progress* progress)
{
    TemporaryFile temporary = createTemporaryBeside(target, old ? &old->metadata : nullptr);
    if (!temporary.file.valid()) {
        if (old && temporary.outcome == platform::Creation::noRoom)
            streamWriteError();
        if (old && temporary.outcome != platform::Creation::folderRefuses)
            cannotCreate(shown);
        return writeInPlaceInstead(shown, target, existing, old != nullptr, bytes, idleLimit,
                                   progress);
    }
    TemporaryGuard guard(temporary);
    const auto instead = [&] {
        guard.remove();
        writeInPlaceInstead(shown, target, existing, old != nullptr, bytes, idleLimit, progress);
    };
    if (old && !platform::takeOwner(temporary.file, old->metadata))
        return instead();
    if (!writeAll(temporary.file, bytes, std::nullopt, progress))
        streamWriteError();
    if (old && !platform::takeModeAndAttributes(existing, temporary.file, old->metadata))
        return instead();
    if (!syncAnswering(temporary.file, sizeOf(bytes), progress) || !temporary.file.close())
        streamWriteError();
    switch (platform::replace(temporary.path, target, existing)) {
    case platform::Replaced::done:
        guard.release();
        return;
    case platform::Replaced::refused:
        return instead();
    case platform::Replaced::failedHoldingText:
        guard.release();
        cannotCreate(shown);
    case platform::Replaced::failed:
        break;
    }
    cannotCreate(shown);
}

void save(const fs::path& path, BytePieces bytes, milliseconds idleLimit, Progress* progress)
{
    const std::optional<platform::Target> target = platform::locateTarget(path);
    if (!target)
        cannotCreate(path);
    if (target->dangling)
        return writeNewInPlace(path, path, bytes, idleLimit, progress);
    // A replace would go round a file that we may not write, or one that someone holds; so we
    // ask for exactly that first, and keep it until the save is done.
    platform::Existing existing = platform::openToReplace(target->path);
    if (existing.missing)
        return replaceThroughTemporary(path, target->path, existing.file, nullptr, bytes, idleLimit,
                                       progress);
    if (!existing.file.valid())
        cannotCreate(path);
    const std::optional<platform::FileFacts> old = platform::describe(existing.file);
    if (!old)
        cannotCreate(path);
    // A device or FIFO is written, never replaced; the other names of a hard-linked file must
    // still share it after the save.
    if (!old->storage || old->links > 1)
        return writeWhereItLies(existing.file, *old, bytes, idleLimit, progress);
    replaceThroughTemporary(path, target->path, existing.file, &*old, bytes, idleLimit, progress);
}

} // namespace

void writeTextFile(const std::filesystem::path& path, BytePieces bytes, milliseconds idleLimit,
                   Progress* progress)
{
    platform::withoutFatalSignals([&] { save(path, bytes, idleLimit, progress); });
}

void writeTextFile(const std::filesystem::path& path, std::string_view bytes,
                   milliseconds idleLimit, Progress* progress)
{
    const std::string_view whole[] = {bytes};
    writeTextFile(path, BytePieces(whole), idleLimit, progress);
}

} // namespace skrivia::text
