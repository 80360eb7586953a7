/*
 * Sets a menu item's caption and shortcut from a description, returning false for any other
 * property name.
 */
#include "TMenuItem.h"

bool TMenuItem::applyProperty(std::string_view name, const DescriptionValue& value)
{
    if (name == "Caption")
        setCaption(codePageValue(value));
    else if (name == "ShortCut")
        setShortCut(intValue(value));
    else
        return false;
    return true;
}
