/*
 * FormCreate uses Label1, which stays null until componentsCreated binds it by name.
 */
#pragma once
// The what's-new window.
#include "TForm.h"
#include "TLabel.h"

class TForm4 : public TForm {
public:
    TForm4();

    TLabel* Label1 = nullptr;

    void FormCreate();

    std::function<void()> handler(std::string_view name) override;

protected:
    void componentsCreated() override { take(Label1, "Label1"); }
};

extern TForm4* Form4;
