/*
 * Starts the platform application, named after the program file, and keeps every form it is given.
 * The first form adopted becomes the main window, which Run shows before entering Qt's event loop.
 */
#include "TApplication.h"

#include "ApplicationPlatform.h"
#include "FormPlatform.h"

#include <QFileInfo>

namespace {
// Set by the constructor and read by Title.
std::string applicationTitle;
}

TApplication::TApplication(int& argc, char** argv)
{
    applicationTitle = titleFromProgramPath(
        argc > 0 ? QString::fromLocal8Bit(argv[0]).toStdString() : std::string());
    platform_ = std::make_unique<Platform>(argc, argv, QString::fromStdString(applicationTitle));
}

TApplication::~TApplication() = default;

std::string TApplication::titleFromProgramPath(std::string_view programPath)
{
    const QString name = QFileInfo(QString::fromUtf8(programPath.data(), qsizetype(programPath.size()))).fileName();
    const auto dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    // Example: "/usr/bin/SKRIVIA.EXE" gives "Skrivia", with the extension dropped and all but the
    // first letter lowercased. A name starting with its only dot keeps that dot.
    return (base.left(1) + base.mid(1).toLower()).toStdString();
}

std::string TApplication::Title()
{
    return applicationTitle;
}

void TApplication::adopt(std::unique_ptr<TForm> form)
{
    if (!mainForm_) {
        mainForm_ = form.get();
        platform_->watchMainWindow(mainForm_->platform().window());
    }
    forms_.push_back(std::move(form));
}

int TApplication::Run()
{
    // With no adopted form there is nothing to show, so 0 is returned without running the loop.
    if (!mainForm_)
        return 0;
    mainForm_->platform().window().show();
    return QApplication::exec();
}
