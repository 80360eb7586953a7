#pragma once
// What every component built from a window description offers the builder: its properties by
// name and its events by name. Components are owned by their form.
#include "FormDescription.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TComponent {
public:
    virtual ~TComponent() = default;

    // False when this kind has no such property; raises skrivia::text::Error for a value of
    // the wrong type.
    virtual bool applyProperty(std::string_view name, const DescriptionValue& value) = 0;

    // False when this kind has no such event. The handler already runs through the dispatch guard.
    virtual bool bindEvent(std::string_view /*event*/, std::function<void()> /*handler*/)
    {
        return false;
    }
};

// Typed readers of description values; each raises skrivia::text::Error on a mismatch.
std::int64_t integerValue(const DescriptionValue& value);
int intValue(const DescriptionValue& value);
std::string stringValue(const DescriptionValue& value); // UTF-8, as written
std::string codePageValue(const DescriptionValue& value); // in the code page, "?" for what it lacks
bool boolValue(const DescriptionValue& value);
std::string identifierValue(const DescriptionValue& value);
