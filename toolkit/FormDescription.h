#pragma once
// A window description: a tree of components, each with a kind, a name, property values and
// event bindings by handler name. The text form is indented, one item a line:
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
#include <QString>

#include <vector>

struct DescriptionValue {
    enum class Type { Integer, String, Identifier };
    Type type = Type::Integer;
    qint64 integer = 0;
    QString text; // a string's text, or an identifier
};

struct DescriptionProperty {
    QString name;
    DescriptionValue value;
    int line = 0;
};

struct ComponentDescription {
    QString name;
    QString kind;
    int line = 0;
    std::vector<DescriptionProperty> properties;
    std::vector<ComponentDescription> children;
};

// Raises skrivia::text::Error naming the source and line of every malformed line.
ComponentDescription parseFormDescription(const QString& text, const QString& sourceName);
