// Prints today's date as the system formats it in the user's short date format, as UTF-8: what
// the end-to-end tests compare the program's inserted date with, read in the same Wine session.
#include "JsonText.h"

#include <windows.h>

#include <cstdio>

int wmain()
{
    wchar_t date[128] = {};
    const int length = ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, 128);
    if (length <= 0)
        return 1;
    const std::string out = utf8(std::wstring_view(date, std::size_t(length - 1))) + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
