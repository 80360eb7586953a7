/*
 * Maps each component kind a description may name to a factory, found by its kind string in one
 * static table. Most kinds go straight onto the form. Menu items use their parent, which must be a
 * main menu or another menu item.
 */
#include "ComponentRegistry.h"

#include "TFileDialog.h"
#include "TFindDialog.h"
#include "TForm.h"
#include "TLabel.h"
#include "TMainMenu.h"
#include "TMemo.h"
#include "TMenuItem.h"
#include "text/Error.h"

#include <functional>
#include <map>
#include <string>

namespace {

using Factory = std::unique_ptr<TComponent> (*)(const ComponentDescription&, TForm&, TComponent&);

std::unique_ptr<TComponent> menuItem(const ComponentDescription& node, TForm&, TComponent& parent)
{
    // A description with children makes an item that opens a submenu.
    const bool opensSubmenu = !node.children.empty();
    if (auto* menu = dynamic_cast<TMainMenu*>(&parent))
        return std::make_unique<TMenuItem>(*menu, opensSubmenu);
    if (auto* item = dynamic_cast<TMenuItem*>(&parent))
        return std::make_unique<TMenuItem>(*item, opensSubmenu);
    throw skrivia::text::Error("a TMenuItem belongs in a TMainMenu or a TMenuItem");
}

// The kinds that sit on the form whatever their parent in the description.
template <typename T>
std::unique_ptr<TComponent> onForm(const ComponentDescription&, TForm& form, TComponent&)
{
    return std::make_unique<T>(form);
}

// The table is built once, on first use; the transparent std::less<> lets find take any
// string-like key.
const std::map<std::string, Factory, std::less<>>& factories()
{
    static const std::map<std::string, Factory, std::less<>> table = {
        {"TMemo", onForm<TMemo>},
        {"TMainMenu", onForm<TMainMenu>},
        {"TMenuItem", menuItem},
        {"TOpenDialog", onForm<TOpenDialog>},
        {"TSaveDialog", onForm<TSaveDialog>},
        {"TFindDialog", onForm<TFindDialog>},
        {"TLabel", onForm<TLabel>},
    };
    return table;
}

} // namespace

std::unique_ptr<TComponent> createComponent(const ComponentDescription& node, TForm& form,
                                            TComponent& parent)
{
    // An unknown kind is not an error here: nullptr lets the caller report it with the
    // description's line.
    const auto found = factories().find(node.kind);
    return found == factories().end() ? nullptr : found->second(node, form, parent);
}
