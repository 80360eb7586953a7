#include "TMainMenu.h"

#include "TForm.h"

#include <QApplication>
#include <QMenuBar>

// Menus are drawn in the system's menu font, not in the font of the form's own controls.
TMainMenu::TMainMenu(TForm& form) : QObject(&form), bar_(form.menuBar())
{
    bar_->setFont(QApplication::font("QMenuBar"));
}
