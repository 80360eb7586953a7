/*
 * Sets up the Qt application: the title from the program's file name, the window icon, font
 * substitutes and translations. It then keeps the created forms and runs the event loop until the
 * first form closes.
 */
#include "TApplication.h"

#include "Fonts.h"

#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
QString applicationTitle;
}

TApplication::TApplication(int& argc, char** argv) : qt_(argc, argv)
{
    applicationTitle = titleFromProgramPath(argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString());
    QApplication::setApplicationName(applicationTitle);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/skrivia.xpm")));
    // Closing other windows never ends the program; only the main window's close, caught in
    // eventFilter, does.
    QApplication::setQuitOnLastWindowClosed(false);
    registerFontSubstitutes();
    loadTranslations();
}

TApplication::~TApplication() = default;

QString TApplication::titleFromProgramPath(const QString& programPath)
{
    const QString name = QFileInfo(programPath).fileName();
    const auto dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at index 0 is not taken as an extension, so a name like ".editor" stays whole. For
    // example, "EDITOR.EXE" gives "EDITOR" and then "Editor".
    const QString base = dot > 0 ? name.left(dot) : name;
    return base.left(1) + base.mid(1).toLower();
}

QString TApplication::Title()
{
    return applicationTitle;
}

// The system's common dialogs and our own Find dialog speak the system's language; where we
// ship no translation for it, ours stay in English.
void TApplication::loadTranslations()
{
    const QLocale locale = QLocale::system();
    // Some systems ship Qt's own texts only in the older all-in-one catalogue.
    for (const QString& catalogue : {QStringLiteral("qtbase"), QStringLiteral("qt")}) {
        auto* qtTranslator = new QTranslator(this);
        if (qtTranslator->load(locale, catalogue, QStringLiteral("_"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QApplication::installTranslator(qtTranslator);
            break;
        }
        delete qtTranslator;
    }
    auto* ownTranslator = new QTranslator(this);
    if (ownTranslator->load(locale, QStringLiteral("skrivia"), QStringLiteral("_"),
                            QStringLiteral(":/i18n")))
        QApplication::installTranslator(ownTranslator);
}

void TApplication::adopt(std::unique_ptr<TForm> form)
{
    // Only the first form adopted becomes the main window and is watched for its close.
    if (!mainForm_) {
        mainForm_ = form.get();
        mainForm_->installEventFilter(this);
    }
    forms_.push_back(std::move(form));
}

int TApplication::Run()
{
    if (!mainForm_)
        return 0;
    mainForm_->show();
    return QApplication::exec();
}

bool TApplication::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mainForm_ && event->type() == QEvent::Close)
        QApplication::exit(0);
    // exit only asks the loop to end; the close event still goes on to the window.
    return QObject::eventFilter(watched, event);
}
