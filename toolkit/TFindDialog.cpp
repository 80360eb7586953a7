/*
 * Stores each Find Next's text and options before raising OnFind, so the handler reads them
 * through FindText() and Options(); a description may set FindText and bind OnFind.
 */
#include "TFindDialog.h"

void TFindDialog::findNext(Utf8Text text, TFindOptions options)
{
    findText_ = std::move(text);
    options_ = options;
    if (onFind_)
        onFind_();
}

bool TFindDialog::applyProperty(std::string_view name, const DescriptionValue& value)
{
    if (name != "FindText")
        return false;
    setFindText(Utf8Text(stringValue(value)));
    return true;
}

bool TFindDialog::bindEvent(std::string_view event, std::function<void()> handler)
{
    if (event != "OnFind")
        return false;
    onFind_ = std::move(handler);
    return true;
}
