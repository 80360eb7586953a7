#pragma once
// GoogleTest prints the edit control's coordinates and measures by their numbers, not as
// their bytes.
#include "edit/Positions.h"
#include "edit/ReaderCharacters.h"
#include "edit/Subpixels.h"

#include <ostream>

namespace skrivia::edit {

// By its number, also where a test streams one into a message.
inline std::ostream& operator<<(std::ostream& out, ByteOffset offset)
{
    return out << offset.index();
}

inline void PrintTo(LineNumber line, std::ostream* out)
{
    *out << "line " << line.index();
}

inline void PrintTo(const DisplayRow& row, std::ostream* out)
{
    *out << "row " << row.indexInLine << " of line " << row.line.index();
}

inline void PrintTo(ReaderCharacter character, std::ostream* out)
{
    *out << "character " << character.index();
}

inline void PrintTo(Subpixels x, std::ostream* out)
{
    *out << x.count() << " subpixels";
}

} // namespace skrivia::edit
