#pragma once
// A path from the window's side, as the bytes the system calls take and a listing shows.
#include <QFile>
#include <QString>

#include <string>

inline std::string nativeOf(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}
