#pragma once
// What the edit area shows for each byte, on every platform: the code page's character, a
// visible mark for the bytes no font draws, and the same for an assistive tool reading it.
#include <string>

namespace skrivia::text {

// A byte that no font draws visibly, or draws narrower than it is laid out: the C0 control
// bytes but TAB, DEL, and the five bytes the code page leaves unassigned. Each is drawn as a
// small box holding its value in hex, laid out as wide as that box, so that NUL, a lone CR or
// LF and the others can be told apart.
bool drawnAsMark(unsigned char byte);
std::string markLabel(unsigned char byte); // "00", "0D", "81"

// The character shown for a byte: the code page's, but for the control bytes, which show as
// their visible marks (NUL as U+2400, DEL as U+2421). TAB is drawn as the room up to its tab
// stop, so it shows as a space.
char16_t shownCharacter(unsigned char byte);

// The glyph drawn for a byte that is no mark: the shown character, the soft hyphen as a hyphen
// (a font gives it no width where it is no break).
char16_t drawnCharacter(unsigned char byte);

} // namespace skrivia::text
