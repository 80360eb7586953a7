#include "TComponent.h"

#include "text/Error.h"

#include <limits>

namespace {

[[noreturn]] void mismatch(const char* expected)
{
    throw skrivia::text::Error(std::string("expected ") + expected);
}

} // namespace

qint64 integerValue(const DescriptionValue& value)
{
    if (value.type != DescriptionValue::Type::Integer)
        mismatch("an integer");
    return value.integer;
}

int intValue(const DescriptionValue& value)
{
    const qint64 v = integerValue(value);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        mismatch("a smaller integer");
    return static_cast<int>(v);
}

QString stringValue(const DescriptionValue& value)
{
    if (value.type != DescriptionValue::Type::String)
        mismatch("a \"string\"");
    return value.text;
}

bool boolValue(const DescriptionValue& value)
{
    if (value.type == DescriptionValue::Type::Identifier) {
        if (value.text == QLatin1String("true"))
            return true;
        if (value.text == QLatin1String("false"))
            return false;
    }
    mismatch("true or false");
}

QString identifierValue(const DescriptionValue& value)
{
    if (value.type != DescriptionValue::Type::Identifier)
        mismatch("a name");
    return value.text;
}
