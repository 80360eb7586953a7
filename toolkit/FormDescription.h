#pragma once
// A window description: a tree of components, each with a kind, a name, property values and
// event bindings by handler name. The text form is UTF-8, indented, one item a line:
//
//     # a comment
//     Form1: TForm1
//         Caption = "Skrivia v2.00"
//         Memo1: TMemo
//             Left = 0
//
// "Name: Kind" opens a component; "Property = value" sets a property of the component it is
// indented under. A value is an integer, a "string" (with \" \\ \r \n escapes) or an
// identifier (true, false, a colour or style name, or a handler name for an On... event).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DescriptionValue {
    enum class Type { Integer, String, Identifier };
    Type type = Type::Integer;
    std::int64_t integer = 0;
    std::string text; // a string's text in UTF-8, or an identifier
};

struct DescriptionProperty {
    std::string name;
    DescriptionValue value;
    int line = 0;
};

struct ComponentDescription {
    std::string name;
    std::string kind;
    int line = 0;
    std::vector<DescriptionProperty> properties;
    std::vector<ComponentDescription> children;
};

// Raises skrivia::text::Error naming the source and line of every malformed line.
ComponentDescription parseFormDescription(std::string_view text, std::string_view sourceName);
