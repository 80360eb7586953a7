#pragma once
// A file made ready to be the document's text: read into the block that becomes its buffer,
// every break made CR LF where the bytes lie, and its line starts found, in as few passes over
// the bytes as its shape allows: one for a file whose breaks are all CR LF, which is held once.
#include "LineStarts.h"
#include "text/LoadedBytes.h"
#include "text/Progress.h"

#include <cstddef>
#include <filesystem>

namespace skrivia::edit {

struct LoadedText {
    text::LoadedBytes bytes;
    LineStarts lines;
};

// For a document of this capacity: the file is read while it is within the capacity and what
// its load would hold at its peak (LoadCost.h) fits in the memory available; its converted text
// must be within the capacity too; a source without a size is read to half the memory available
// at the most. Raises skrivia::text::Error: "Cannot open file %s", "Text exceeds memo
// capacity". progress hears how far the read has come and may stop it by raising (see
// text/Progress.h).
LoadedText loadText(const std::filesystem::path& path, std::size_t capacity,
                    text::Progress* progress = nullptr);

} // namespace skrivia::edit
