#pragma once
// A path from a dialog, in the form the platform's file calls take.
#include <QFile>
#include <QString>

#include <filesystem>

inline std::filesystem::path nativePath(const QString& path)
{
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}
