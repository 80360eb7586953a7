#pragma once
// Menu shortcuts are stored as values: the modifiers (Shift 8192, Ctrl 16384, Alt 32768) plus
// the key's virtual-key code, so Ctrl+H is 16456.
#include <QKeySequence>

// An empty sequence for a value with no known key.
QKeySequence keySequenceFromShortCut(int value);

// As a menu shows it: "Ctrl+H".
QString shortCutText(int value);
