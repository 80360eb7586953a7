/*
 * Turns a stored shortcut value into a Qt key sequence and its menu text. The low byte is looked
 * up as a key and the three high bits become modifiers. Any other set bit, or an unknown key,
 * gives an empty sequence.
 */
#include "ShortCut.h"

namespace {

constexpr int shiftBit = 0x2000;
constexpr int ctrlBit = 0x4000;
constexpr int altBit = 0x8000;

int qtKey(int virtualKey)
{
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return virtualKey; // Qt's key codes for letters and digits are the same values
    // The twelve codes 0x70 to 0x7B map in order onto Qt's F1 to F12.
    if (virtualKey >= 0x70 && virtualKey <= 0x7B)
        return Qt::Key_F1 + (virtualKey - 0x70);
    switch (virtualKey) {
    case 0x08: return Qt::Key_Backspace;
    case 0x09: return Qt::Key_Tab;
    case 0x0D: return Qt::Key_Return;
    case 0x1B: return Qt::Key_Escape;
    case 0x20: return Qt::Key_Space;
    case 0x2D: return Qt::Key_Insert;
    case 0x2E: return Qt::Key_Delete;
    default: return 0;
    }
}

} // namespace

QKeySequence keySequenceFromShortCut(int value)
{
    const int key = qtKey(value & 0xFF);
    // Example: 16456 is 0x4048. Its low byte 0x48 is 'H' and only the Ctrl bit is set above it, so
    // it passes and becomes Ctrl+H. A value with bit 0x100 set is refused.
    if (key == 0 || (value & ~(0xFF | shiftBit | ctrlBit | altBit)) != 0)
        return {};
    Qt::KeyboardModifiers modifiers;
    if (value & shiftBit)
        modifiers |= Qt::ShiftModifier;
    if (value & ctrlBit)
        modifiers |= Qt::ControlModifier;
    if (value & altBit)
        modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key)));
}

QString shortCutText(int value)
{
    return keySequenceFromShortCut(value).toString(QKeySequence::PortableText);
}
