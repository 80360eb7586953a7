/*
 * Registers fonts that Qt tries, in this order, wherever a widget asks for "MS Sans Serif".
 */
#include "Fonts.h"

#include <QFont>
#include <QStringList>

void registerFontSubstitutes()
{
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}
