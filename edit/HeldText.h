#pragma once
// A whole text as the document holds it, its bytes in their blocks and its line index, kept
// aside as it lies: an undo step that replaced the whole text keeps the text the document does
// not hold, and trades it for the document's on undo and redo without a copy.
#include "LineIndex.h"
#include "BlockText.h"

#include <cstddef>

namespace skrivia::edit {

struct HeldText {
    BlockText bytes;
    LineIndex lines;

    std::size_t length() const { return bytes.size(); }
};

} // namespace skrivia::edit
