// Which catalogue speaks: a newer Qt catalogue than Debian 12's, standing in for a later
// system's, wins over our additions wherever it has a text; our additions fill the rest, and
// the program's own catalogue speaks for our Find dialog.
#include "qt/Translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QObject>
#include <gtest/gtest.h>

namespace {

TEST(TranslationOrder, QtsOwnCatalogueWinsWhereItHasAText)
{
    QObject owner;
    installTranslations(QLocale(QLocale::Swedish, QLocale::Sweden),
                        QStringLiteral(SKRIVIA_NEWER_QT_TRANSLATIONS), &owner);
    const struct {
        const char* context;
        const char* source;
        const char* shown;
    } cases[] = {
        {"QFileDialog", "Look in:", "Sök i:"},                  // in the newer catalogue and ours
        {"QFileDialog", "Go back", "Gå bakåt"},                 // in ours only
        {"QWidgetTextControl", "&Undo", "&Ångra"},              // in ours only
        {"FindDialogWidget", "Find what:", "Sök efter:"},       // the program's own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source).toStdString(), c.shown);
    }
}

} // namespace
