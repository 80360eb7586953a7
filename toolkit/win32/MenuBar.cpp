/*
 * Builds a Win32 menu bar and an accelerator table from one tree of MenuEntry values. addItems
 * walks the tree recursively, turning separators into separators, entries with children into popup
 * submenus, and the rest into command items whose text is the caption with doubled ampersands plus
 * a tab and the shortcut text. collectAccelerators walks the same tree and makes one ACCEL for
 * each entry that has both a shortcut and a command. Accelerators owns the table that results and
 * destroys it.
 */
#include "MenuBar.h"

namespace skrivia::win32 {
namespace {

constexpr int shiftBit = 0x2000;
constexpr int ctrlBit = 0x4000;
constexpr int altBit = 0x8000;
// The key code sits in the low 13 bits, below the three modifier bits: Ctrl+H is 0x4000 + 0x48,
// and masking leaves 0x48, 'H'.
constexpr int keyMask = 0x1FFF;

std::wstring keyName(int key)
{
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return std::wstring(1, wchar_t(key));
    if (key >= VK_F1 && key <= VK_F24)
        return L"F" + std::to_wstring(key - VK_F1 + 1);
    wchar_t name[64] = {};
    const UINT scan = ::MapVirtualKeyW(UINT(key), MAPVK_VK_TO_VSC);
    // GetKeyNameTextW expects the scan code in bits 16 to 23, hence the shift; a key with no name
    // falls through to "#" and its number.
    if (scan && ::GetKeyNameTextW(LONG(scan << 16), name, 64) > 0)
        return name;
    return L"#" + std::to_wstring(key);
}

void addItems(HMENU menu, const std::vector<MenuEntry>& entries)
{
    for (const MenuEntry& entry : entries) {
        if (entry.separator) {
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else if (!entry.items.empty()) {
            // Once it is appended with MF_POPUP, the submenu belongs to the parent menu and is
            // destroyed with it.
            const HMENU submenu = ::CreatePopupMenu();
            addItems(submenu, entry.items);
            ::AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(submenu),
                          menuItemText(entry.caption, 0).c_str());
        } else {
            ::AppendMenuW(menu, MF_STRING, entry.command, menuItemText(entry.caption, entry.shortCut).c_str());
        }
    }
}

void collectAccelerators(const std::vector<MenuEntry>& entries, std::vector<ACCEL>& out)
{
    for (const MenuEntry& entry : entries) {
        collectAccelerators(entry.items, out);
        // Submenus and separators carry command 0, so they get no accelerator even when a shortcut
        // is set.
        if (entry.shortCut == 0 || entry.command == 0)
            continue;
        BYTE flags = FVIRTKEY;
        if (entry.shortCut & shiftBit)
            flags |= FSHIFT;
        if (entry.shortCut & ctrlBit)
            flags |= FCONTROL;
        if (entry.shortCut & altBit)
            flags |= FALT;
        out.push_back(ACCEL{flags, WORD(entry.shortCut & keyMask), WORD(entry.command)});
    }
}

} // namespace

std::wstring shortCutText(int shortCut)
{
    std::wstring text;
    if (shortCut & shiftBit)
        text += L"Shift+";
    if (shortCut & ctrlBit)
        text += L"Ctrl+";
    if (shortCut & altBit)
        text += L"Alt+";
    // 0x6000 plus VK_F3 gives "Shift+Ctrl+F3".
    return text + keyName(shortCut & keyMask);
}

std::wstring menuItemText(const std::wstring& caption, int shortCut)
{
    std::wstring text;
    for (const wchar_t c : caption) {
        text += c;
        // A single "&" would mark the next letter as an access key and be hidden; doubled, it is
        // drawn as itself, so "A&B" becomes "A&&B".
        if (c == L'&')
            text += L'&'; // shown, not an access key
    }
    if (shortCut != 0)
        text += L'\t' + shortCutText(shortCut);
    return text;
}

HMENU createMenuBar(const std::vector<MenuEntry>& entries)
{
    const HMENU bar = ::CreateMenu();
    addItems(bar, entries);
    return bar;
}

Accelerators::Accelerators(const std::vector<MenuEntry>& entries)
{
    std::vector<ACCEL> keys;
    collectAccelerators(entries, keys);
    // With no shortcuts no table is made; translate then answers false for every message.
    if (!keys.empty())
        table_ = ::CreateAcceleratorTableW(keys.data(), int(keys.size()));
}

Accelerators::~Accelerators()
{
    if (table_)
        ::DestroyAcceleratorTable(table_);
}

bool Accelerators::translate(HWND window, MSG& message) const
{
    // TranslateAcceleratorW sends the matched command to window as WM_COMMAND and returns nonzero
    // only on a match.
    return table_ && ::TranslateAcceleratorW(window, table_, &message) != 0;
}

} // namespace skrivia::win32
