/*
 * Makes the temporary file beside the target by trying up to 100 random names with an exclusive
 * create, retrying only while the name was taken.
 */
#include "TemporaryFile.h"

#include "TemporaryName.h"

#include <utility>

namespace skrivia::text {

namespace fs = std::filesystem;

TemporaryFile createTemporaryBeside(const fs::path& target, const platform::Metadata* replacing)
{
    // A bare file name gets the current folder, so the temporary still lands beside it.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    platform::Creation outcome = platform::Creation::nameTaken;
    for (int attempt = 0; attempt < 100 && outcome == platform::Creation::nameTaken; ++attempt) {
        fs::path path = folder / temporary_name::temporaryName(target.filename().native(),
                                                               platform::processId());
        platform::Created created = platform::createExclusive(path, replacing);
        if (created.outcome == platform::Creation::made)
            return TemporaryFile{std::move(path), std::move(created.file), created.outcome};
        outcome = created.outcome;
    }
    // Any other failure ends the loop at once; the empty path and file carry its outcome.
    return TemporaryFile{fs::path(), platform::File(), outcome};
}

} // namespace skrivia::text
