#pragma once
// Today's date in the user's regional short date format, in the code page.
#include <string>

std::string todayShortDate();
