#pragma once
// The ready-made texts the Infoga menu puts into a page. Lines are joined by CR LF, with no
// break after the last.
#include <string_view>

namespace skrivia::text {

inline constexpr std::string_view htmlSkeleton =
    "<html>\r\n<head>\r\n\r\n</head>\r\n<body>\r\n\r\n</body>\r\n</html>";

inline constexpr std::string_view scriptBlock = "<script type=\"text/javascript\">\r\n\r\n</script>";

static_assert(htmlSkeleton.size() == 53);
static_assert(scriptBlock.size() == 44);

} // namespace skrivia::text
