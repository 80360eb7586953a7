/*
 * Reads typed values out of parsed description values, raising skrivia::text::Error with an
 * "expected ..." message when a value's type does not match what the reader needs.
 */
#include "TComponent.h"

#include "CodePageText.h"
#include "text/Error.h"

#include <limits>

namespace {

[[noreturn]] void mismatch(const char* expected)
{
    throw skrivia::text::Error(std::string("expected ") + expected);
}

} // namespace

std::int64_t integerValue(const DescriptionValue& value)
{
    if (value.type != DescriptionValue::Type::Integer)
        mismatch("an integer");
    return value.integer;
}

int intValue(const DescriptionValue& value)
{
    const std::int64_t v = integerValue(value);
    // The parser holds integers as int64; values outside int's range, such as 3000000000, are
    // rejected rather than narrowed.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        mismatch("a smaller integer");
    return static_cast<int>(v);
}

std::string stringValue(const DescriptionValue& value)
{
    if (value.type != DescriptionValue::Type::String)
        mismatch("a \"string\"");
    return value.text;
}

std::string codePageValue(const DescriptionValue& value)
{
    return codePageFromUtf8(Utf8Text(stringValue(value)));
}

bool boolValue(const DescriptionValue& value)
{
    if (value.type == DescriptionValue::Type::Identifier) {
        if (value.text == "true")
            return true;
        if (value.text == "false")
            return false;
    }
    // Any identifier other than true or false, and every value that is not an identifier, ends
    // here; mismatch never returns.
    mismatch("true or false");
}

std::string identifierValue(const DescriptionValue& value)
{
    if (value.type != DescriptionValue::Type::Identifier)
        mismatch("a name");
    return value.text;
}
