#pragma once
// The main window: the edit area, the menu bar and every command of the program.
#include "TFileDialog.h"
#include "TFindDialog.h"
#include "TForm.h"
#include "TMemo.h"

class TForm1 : public TForm {
public:
    TForm1();

    TMemo* Memo1 = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    TFindDialog* FindDialog1 = nullptr;

    void Ny1Click();
    void ppna1Click();
    void Spara1Click();
    void Avsluta1Click();
    void Datum1Click();
    void Htmlkod1Click();
    void Javascript1Click();
    void Skord1Click();
    void NyttiV2001Click();
    void Om2Click();
    void FindDialog1Find();

    std::function<void()> handler(std::string_view name) override;

protected:
    void componentsCreated() override;
};

extern TForm1* Form1;
