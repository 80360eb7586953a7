#pragma once
// The windows ask for "MS Sans Serif"; substitutes make that request resolve on any machine.
void registerFontSubstitutes();
