#pragma once
// The About window.
#include "TForm.h"

class TForm3 : public TForm {
    Q_OBJECT
public:
    TForm3() : TForm(QStringLiteral(":/forms/Unit3.form")) {}
};

extern TForm3* Form3;
