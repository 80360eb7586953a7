#pragma once
// The three errors of the file layer, shared by its POSIX and Windows forms.
#include "Error.h"
#include "TextFile.h"

#include <filesystem>

namespace skrivia::text::file_errors {

[[noreturn]] inline void cannotOpen(const std::filesystem::path& path)
{
    throw Error(fillMessage("Cannot open file %s", displayPath(path)));
}

[[noreturn]] inline void cannotCreate(const std::filesystem::path& path)
{
    throw Error(fillMessage("Cannot create file %s", displayPath(path)));
}

[[noreturn]] inline void streamWriteError()
{
    throw Error("Stream write error");
}

} // namespace skrivia::text::file_errors
