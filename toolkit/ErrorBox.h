#pragma once
// The error box: modal, the application title as caption, the error icon, one OK, and the
// message as plain text.
#include <QString>

// The message as shown: a full stop is added when the last character is above "." in value,
// so "Cannot open file x" ends with one and "Stream write error." is not given a second.
QString withFullStop(const QString& message);

void showErrorBox(const QString& message);
