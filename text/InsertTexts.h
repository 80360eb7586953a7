#pragma once
// The ready-made texts the Infoga menu puts into a page. Lines are joined by CR LF, with no
// break after the last.
#include <string_view>

namespace skrivia::text {

inline constexpr std::string_view htmlSkeleton =
    "<html>\r\n<head>\r\n\r\n</head>\r\n<body>\r\n\r\n</body>\r\n</html>";

inline constexpr std::string_view scriptBlock = "<script type=\"text/javascript\">\r\n\r\n</script>";

// What is new in this version, for the what's-new window; Qt:s is the toolkit's name in the
// Swedish genitive.
inline constexpr std::string_view whatsNew =
    "Nya saker i Version2:\r\n"
    "s\xF6k buggen \xE4r fixad och bytts ut mot Qt:s egna\r\n"
    "s\xF6kdialog och nu markeras orden som hittas.\r\n"
    "\r\n"
    "nu kan du \xE4ven infoga Javascript med knapparna\r\n"
    "CTRL+j eller klicka i menyn.";

static_assert(htmlSkeleton.size() == 53);
static_assert(scriptBlock.size() == 44);

} // namespace skrivia::text
