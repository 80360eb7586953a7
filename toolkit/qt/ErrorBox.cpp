/*
 * Shows an error in a modal critical message box titled with the application's title; showErrorBox
 * opens it over the active window, showFault with no parent window.
 */
#include "ErrorBox.h"

#include "TApplication.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

void showErrorBox(std::string_view message)
{
    QMessageBox box(QMessageBox::Critical, fromUtf8(TApplication::Title()),
                    fromUtf8(withFullStop(message)), QMessageBox::Ok, QApplication::activeWindow());
    // Plain text keeps any markup-like characters in the message as written.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void showFault(std::string_view message)
{
    QMessageBox::critical(nullptr, fromUtf8(TApplication::Title()), fromUtf8(message));
}
