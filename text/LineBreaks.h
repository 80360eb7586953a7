#pragma once
// Line-break conversion applied to a file's bytes when it is loaded: CR LF, a lone CR and a lone
// LF all become CR LF, and every other byte is copied unchanged.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace skrivia::text {

// The code page is single-byte, so every CR and LF byte is a break of its own.
std::string convertLineBreaks(std::string_view bytes);

// True when a CR does not lead an LF or an LF does not follow a CR: text that an edit area,
// whose only line break is CR LF, must convert before it holds it.
bool hasLoneLineBreak(std::string_view bytes);

// Converts the first size bytes of bytes as convertLineBreaks does, where they lie: bytes has
// room for loneBreaks more after them, the number of their lone CRs and LFs. between, where
// given, runs after every piece of progressPiece bytes or so, and may raise to end the
// conversion half done.
void convertLineBreaksInPlace(char* bytes, std::size_t size, std::size_t loneBreaks,
                              const std::function<void()>& between = {});

// The bytes with CR LF breaks only: the bytes themselves when they have no other, else their
// conversion, kept in converted.
std::string_view withCrLfBreaks(std::string_view bytes, std::string& converted);

} // namespace skrivia::text
