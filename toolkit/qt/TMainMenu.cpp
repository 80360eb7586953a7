#include "TMainMenu.h"

#include "FormPlatform.h"
#include "MenuPlatform.h"

#include <QApplication>

// Menus are drawn in the system's menu font, not in the font of the form's own controls.
TMainMenu::TMainMenu(TForm& form)
    : platform_(std::make_unique<Platform>(form.platform().window().menuBar()))
{
    platform_->menuBar().setFont(QApplication::font("QMenuBar"));
}

TMainMenu::~TMainMenu() = default;
