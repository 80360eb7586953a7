#pragma once
// The catalogues that make the windows speak the system's language: Qt's own for its common
// dialogs and menus, our additions to it, and the program's own for our Find dialog.
#include <QString>

class QLocale;
class QObject;

// Installs the catalogues there are for the locale, each owned by owner, so that they are
// removed with it. Qt's own come from qtFolder.
void installTranslations(const QLocale& locale, const QString& qtFolder, QObject* owner);
