#pragma once
// The About window.
#include "TForm.h"

class TForm3 : public TForm {
public:
    TForm3();
};

extern TForm3* Form3;
