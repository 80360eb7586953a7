#pragma once
// The what's-new window.
#include "TForm.h"
#include "TLabel.h"

class TForm4 : public TForm {
    Q_OBJECT
public:
    TForm4() : TForm(QStringLiteral(":/forms/Unit4.form")) {}

    TLabel* Label1 = nullptr;

public slots:
    void FormCreate();

protected:
    void componentsCreated() override { take(Label1, QStringLiteral("Label1")); }
};

extern TForm4* Form4;
