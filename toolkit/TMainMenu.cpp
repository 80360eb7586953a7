/*
 * Ties the menu to its form's menu bar, the form being its Qt parent.
 */
#include "TMainMenu.h"

#include "TForm.h"

#include <QMenuBar>

TMainMenu::TMainMenu(TForm& form) : QObject(&form), bar_(form.menuBar())
{
}
