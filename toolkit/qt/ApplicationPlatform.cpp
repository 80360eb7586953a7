#include "ApplicationPlatform.h"

#include "Fonts.h"
#include "Translations.h"

#include <QEvent>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>

TApplication::Platform::Platform(int& argc, char** argv, const QString& title) : qt_(argc, argv)
{
    QApplication::setApplicationName(title);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/skrivia.xpm")));
    QApplication::setQuitOnLastWindowClosed(false);
    registerFontSubstitutes();
    // Where no catalogue is there for the system's language, the dialogs stay in English.
    installTranslations(QLocale::system(), QLibraryInfo::path(QLibraryInfo::TranslationsPath), this);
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
