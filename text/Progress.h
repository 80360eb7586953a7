#pragma once
// What a long read or write tells of itself between its pieces, so that a window can show how
// far it has come and let the user stop it. Whoever listens may stop the work by raising from
// moved(), until pastStopping(); the work is written so that whatever is raised there leaves
// everything as it was: the bytes read so far are given back, a temporary file is removed.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace skrivia::text {

// What is done between two reports of the progress: a few milliseconds' worth from memory or
// a fast disk, a fraction of a second from a slow one.
inline constexpr std::size_t progressPiece = std::size_t{16} << 20;

class Progress {
public:
    virtual ~Progress() = default;
    // done bytes of total (nothing where the source does not say its size). Called between
    // pieces, and while a slow source or target keeps the work waiting, every few hundredths
    // of a second at the most.
    virtual void moved(std::uint64_t done, std::optional<std::uint64_t> total) = 0;
    // From here on, stopping would harm the file: moved() then raises nothing.
    virtual void pastStopping() = 0;
};

} // namespace skrivia::text
