/*
 * Today's date in the locale's short format, passed through toAnsi.
 */
#include "Today.h"

#include "AnsiString.h"

#include <QDate>
#include <QLocale>

std::string todayShortDate()
{
    return toAnsi(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
}
