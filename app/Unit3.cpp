/*
 * The About window, built from Unit3Form alone, with no handlers of its own.
 */
#include "Unit3.h"

#include "Unit3.form.h"

TForm3* Form3 = nullptr;

TForm3::TForm3() : TForm("TForm3", Unit3Form) {}
