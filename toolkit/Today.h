#pragma once
// Today's date in the user's regional short date format, in the code page: bytes for the edit
// area, as TMemo takes them.
#include <string>

std::string todayShortDate();
