#pragma once
// GoogleTest prints Qt values readably in a failure, not as their bytes.
#include <QPoint>
#include <QString>
#include <QStringList>

#include "edit/TextView.h"

#include <gtest/gtest-printers.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        *out << (i ? ", " : "");
        PrintTo(list[i], out);
    }
    *out << '}';
}

inline void PrintTo(const QPoint& point, std::ostream* out)
{
    *out << '(' << point.x() << ", " << point.y() << ')';
}

namespace skrivia::edit {

// The bytes of the view, escaped as GoogleTest escapes a string.
inline void PrintTo(const TextView& view, std::ostream* out)
{
    *out << ::testing::PrintToString(view.str());
}

} // namespace skrivia::edit
