#include "Today.h"

#include "WideText.h"

#include <windows.h>

// The user's regional short date format, as the system formats it.
std::string todayShortDate()
{
    wchar_t date[128] = {};
    const int length = ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, 128);
    return skrivia::win32::codePageFromWide(std::wstring_view(date, length > 0 ? std::size_t(length - 1) : 0));
}
