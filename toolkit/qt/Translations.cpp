#include "Translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace {

bool install(const QLocale& locale, const QString& catalogue, const QString& folder,
             QObject* owner)
{
    auto* translator = new QTranslator(owner);
    if (translator->load(locale, catalogue, QStringLiteral("_"), folder))
        return QCoreApplication::installTranslator(translator);
    delete translator;
    return false;
}

} // namespace

// Qt asks the catalogue installed last first. Our additions to Qt's texts go in before Qt's
// own, so that wherever Qt's catalogue has a text, a newer one included, Qt's wins; ours fill
// only the gaps of an older one, such as Debian 12's.
void installTranslations(const QLocale& locale, const QString& qtFolder, QObject* owner)
{
    install(locale, QStringLiteral("skrivia_qt"), QStringLiteral(":/i18n"), owner);
    // Some systems ship Qt's own texts only in the older all-in-one catalogue.
    if (!install(locale, QStringLiteral("qtbase"), qtFolder, owner))
        install(locale, QStringLiteral("qt"), qtFolder, owner);
    install(locale, QStringLiteral("skrivia"), QStringLiteral(":/i18n"), owner);
}
