#include "ErrorBox.h"

// In UTF-8 the last byte of a character is above "." exactly when the character is, so the
// byte decides.
std::string withFullStop(std::string_view message)
{
    std::string shown(message);
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) > '.')
        shown += '.';
    return shown;
}
