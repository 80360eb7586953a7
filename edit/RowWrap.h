#pragma once
// The rule that ends a row, over bytes that lie in one piece: a row ends after the last space
// that fits, or, where none does, before the first byte that does not fit; every row holds at
// least one byte. A TAB reaches the next tab stop. It runs eight bytes at a time where none of
// them can end the row, a run of TABs at once, and looks for the last space only once the row
// is full, since that is where the row's end is decided.
#include "Subpixels.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace skrivia::edit {

// In subpixels, the 64ths of a pixel that the views measure in (ViewMeasures.h).
struct LayoutMetrics {
    std::array<Subpixels, 256> advance{}; // how far each byte advances, from the font
    Subpixels tabWidth{1};                // between tab stops: eight average character widths
    Subpixels wrapWidth{0};               // what a row may fill; 0 lays each line out as one row
};

class RowWrap {
public:
    // Advances below 0 count as 0, and tab stops less than a subpixel apart as one apart.
    explicit RowWrap(const LayoutMetrics& metrics);

    const LayoutMetrics& metrics() const { return metrics_; }
    // Where a byte drawn at subpixel column x ends.
    Subpixels advanceFrom(Subpixels x, unsigned char byte) const;

    // Where the row that starts with bytes ends, as a count of its bytes. bytes runs to the
    // line's end when lineEndsThere; otherwise more of the line follows them, and nothing is
    // given when the row reaches that far, since its end then depends on what follows.
    std::optional<std::size_t> rowLength(std::string_view bytes, bool lineEndsThere) const;

private:
    std::size_t tabRun(const unsigned char* bytes, std::size_t count) const;
    static std::size_t cutAt(std::string_view bytes, std::size_t firstMisfit);

    LayoutMetrics metrics_;
    // The advances as eight bytes at a time add them up: a TAB as more than a row, so that a
    // block with one is taken byte by byte.
    std::array<std::int64_t, 256> blockAdvance_{};
};

} // namespace skrivia::edit
