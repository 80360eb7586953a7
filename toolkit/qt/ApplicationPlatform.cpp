#include "ApplicationPlatform.h"

#include "Fonts.h"
#include "Translations.h"

#include <QEvent>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>

TApplication::Platform::Platform(int& argc, char** argv, const QString& title) : qt_(argc, argv)
{
    QApplication::setApplicationName(title);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/skrivia.xpm")));
    QApplication::setQuitOnLastWindowClosed(false);
    keepNoSettings();
    registerFontSubstitutes();
    // Where no catalogue is there for the system's language, the dialogs stay in English.
    installTranslations(QLocale::system(), QLibraryInfo::path(QLibraryInfo::TranslationsPath), this);
}

// The program keeps no settings, and Qt's file dialog would keep the folders the user visited
// in a file of its own (QtProject.conf). Its settings are sent where no file can be made, so
// that each dialog starts afresh and nothing is written but what the user saves.
void TApplication::Platform::keepNoSettings()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}

void TApplication::Platform::watchMainWindow(QWidget& window)
{
    mainWindow_ = &window;
    window.installEventFilter(this);
}

bool TApplication::Platform::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mainWindow_ && event->type() == QEvent::Close)
        QApplication::exit(0);
    return QObject::eventFilter(watched, event);
}
