#pragma once
// The program's own texts: the ready-made ones the Infoga menu puts into a page, and what is new
// in this version. Lines are joined by CR LF, with no break after the last.
#include <string_view>

namespace program_texts {

inline constexpr std::string_view htmlSkeleton =
    "<html>\r\n<head>\r\n\r\n</head>\r\n<body>\r\n\r\n</body>\r\n</html>";

inline constexpr std::string_view scriptBlock = "<script type=\"text/javascript\">\r\n\r\n</script>";

// The window toolkit's name in the Swedish genitive: the Find dialog is the toolkit's own.
#ifdef _WIN32
#define SKRIVIA_TOOLKIT_GENITIVE "Windows"
#else
#define SKRIVIA_TOOLKIT_GENITIVE "Qt:s"
#endif

// What is new in this version, for the what's-new window.
inline constexpr std::string_view whatsNew =
    "Nya saker i Version2:\r\n"
    "s\xF6k buggen \xE4r fixad och bytts ut mot " SKRIVIA_TOOLKIT_GENITIVE " egna\r\n"
    "s\xF6kdialog och nu markeras orden som hittas.\r\n"
    "\r\n"
    "nu kan du \xE4ven infoga Javascript med knapparna\r\n"
    "CTRL+j eller klicka i menyn.";

#undef SKRIVIA_TOOLKIT_GENITIVE

static_assert(htmlSkeleton.size() == 53);
static_assert(scriptBlock.size() == 44);

} // namespace program_texts
