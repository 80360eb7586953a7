#pragma once
// What a long read or write tells of itself between its pieces, so that a window can show how
// far it has come and let the user stop it. Whoever listens may stop the work by raising from
// moved(), until pastStopping(); the work is written so that whatever is raised there leaves
// everything as it was: the bytes read so far are given back, a temporary file is removed.
#include <cstdint>
#include <optional>

namespace skrivia::text {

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
