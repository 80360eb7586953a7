#include "ComponentRegistry.h"

#include "TFileDialog.h"
#include "TFindDialog.h"
#include "TForm.h"
#include "TLabel.h"
#include "TMainMenu.h"
#include "TMemo.h"
#include "TMenuItem.h"
#include "text/Error.h"

#include <QHash>

namespace {

using Factory = TComponent* (*)(const ComponentDescription&, TForm&, TComponent&);

TComponent* menuItem(const ComponentDescription& node, TForm&, TComponent& parent)
{
    const bool opensSubmenu = !node.children.empty();
    if (auto* menu = dynamic_cast<TMainMenu*>(&parent))
        return new TMenuItem(*menu, opensSubmenu);
    if (auto* item = dynamic_cast<TMenuItem*>(&parent))
        return new TMenuItem(*item, opensSubmenu);
    throw skrivia::text::Error("a TMenuItem belongs in a TMainMenu or a TMenuItem");
}

const QHash<QString, Factory>& factories()
{
    static const QHash<QString, Factory> table = {
        {QStringLiteral("TMemo"),
         [](const ComponentDescription&, TForm& form, TComponent&) -> TComponent* {
             return new TMemo(form.clientArea());
         }},
        {QStringLiteral("TMainMenu"),
         [](const ComponentDescription&, TForm& form, TComponent&) -> TComponent* {
             return new TMainMenu(form);
         }},
        {QStringLiteral("TMenuItem"), menuItem},
        {QStringLiteral("TOpenDialog"),
         [](const ComponentDescription&, TForm& form, TComponent&) -> TComponent* {
             return new TOpenDialog(&form);
         }},
        {QStringLiteral("TSaveDialog"),
         [](const ComponentDescription&, TForm& form, TComponent&) -> TComponent* {
             return new TSaveDialog(&form);
         }},
        {QStringLiteral("TFindDialog"),
         [](const ComponentDescription&, TForm& form, TComponent&) -> TComponent* {
             return new TFindDialog(&form);
         }},
        {QStringLiteral("TLabel"),
         [](const ComponentDescription&, TForm& form, TComponent&) -> TComponent* {
             return new TLabel(form.clientArea());
         }},
    };
    return table;
}

} // namespace

TComponent* createComponent(const ComponentDescription& node, TForm& form, TComponent& parent)
{
    const Factory factory = factories().value(node.kind);
    return factory ? factory(node, form, parent) : nullptr;
}
