#include "TApplication.h"

#include "Fonts.h"
#include "Translations.h"

#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>

namespace {
QString applicationTitle;
}

TApplication::TApplication(int& argc, char** argv) : qt_(argc, argv)
{
    applicationTitle = titleFromProgramPath(argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString());
    QApplication::setApplicationName(applicationTitle);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/skrivia.xpm")));
    QApplication::setQuitOnLastWindowClosed(false);
    registerFontSubstitutes();
    // Where no catalogue is there for the system's language, the dialogs stay in English.
    installTranslations(QLocale::system(), QLibraryInfo::path(QLibraryInfo::TranslationsPath), this);
}

TApplication::~TApplication() = default;

QString TApplication::titleFromProgramPath(const QString& programPath)
{
    const QString name = QFileInfo(programPath).fileName();
    const auto dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    return base.left(1) + base.mid(1).toLower();
}

QString TApplication::Title()
{
    return applicationTitle;
}

void TApplication::adopt(std::unique_ptr<TForm> form)
{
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
    return QObject::eventFilter(watched, event);
}
