#pragma once
// What every component built from a window description offers the builder: its properties by
// name and its events by name. Components are QObjects owned by their form.
#include "FormDescription.h"

#include <functional>

class TComponent {
public:
    virtual ~TComponent() = default;

    // False when this kind has no such property; raises skrivia::text::Error for a value of
    // the wrong type.
    virtual bool applyProperty(const QString& name, const DescriptionValue& value) = 0;

    // False when this kind has no such event. The handler already runs through the dispatch guard.
    virtual bool bindEvent(const QString& /*event*/, std::function<void()> /*handler*/)
    {
        return false;
    }
};

// Typed readers of description values; each raises skrivia::text::Error on a mismatch.
qint64 integerValue(const DescriptionValue& value);
int intValue(const DescriptionValue& value);
QString stringValue(const DescriptionValue& value);
bool boolValue(const DescriptionValue& value);
QString identifierValue(const DescriptionValue& value);
