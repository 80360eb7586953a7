#pragma once
// Texts between UTF-8, in which descriptions, messages and dialog entries are written, and the
// code page the components hold.
#include <optional>
#include <string>
#include <string_view>

// Each character the code page cannot hold as "?", as an 8-bit control shows it.
std::string codePageFromUtf8(std::string_view utf8);

// Nothing when the code page cannot hold one of its characters: such a text cannot occur in
// the document, so a search for it must find nothing rather than a "?".
std::optional<std::string> exactCodePageFromUtf8(std::string_view utf8);

std::string utf8FromCodePage(std::string_view bytes);
