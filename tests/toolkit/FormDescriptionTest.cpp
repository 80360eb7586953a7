// Reading a window description: the tree of components, their properties and values, and a
// message naming source and line for every line that is not well formed.
#include "FormDescription.h"
#include "QtPrinters.h"

#include "text/Error.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Type = DescriptionValue::Type;

const char* const goodDescription = R"(# The main window.
Form1: TForm1
    Caption = "Skrivia v2.00"
    Left = -12

    MainMenu1: TMainMenu
        Arkiv1: TMenuItem
            Caption = "Arkiv"
            Ny1: TMenuItem
                Caption = "Ny"
                ShortCut = 16456
                OnClick = Ny1Click
    # between components
    Memo1: TMemo
        Width = 529
    Color = clBtnFace
)";

// Returns the thrown message, or "(no error)" when parsing succeeds, so a case that parses by
// mistake gives a readable mismatch. The default source is the prefix of every expected message.
std::string errorOf(const std::string& text, const std::string& source = "test.form")
{
    try {
        parseFormDescription(text, source);
    } catch (const skrivia::text::Error& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(FormDescription, ReadsTheTreeOfComponents)
{
    const ComponentDescription form =
        parseFormDescription(goodDescription, "Unit1.form");
    EXPECT_EQ(form.name, "Form1");
    EXPECT_EQ(form.kind, "TForm1");
    EXPECT_EQ(form.line, 2);
    ASSERT_EQ(form.children.size(), 2u);

    const ComponentDescription& menu = form.children[0];
    EXPECT_EQ(menu.name, "MainMenu1");
    EXPECT_EQ(menu.kind, "TMainMenu");
    EXPECT_EQ(menu.line, 6);
    EXPECT_TRUE(menu.properties.empty());
    ASSERT_EQ(menu.children.size(), 1u);
    const ComponentDescription& arkiv = menu.children[0];
    EXPECT_EQ(arkiv.name, "Arkiv1");
    ASSERT_EQ(arkiv.children.size(), 1u);
    const ComponentDescription& ny = arkiv.children[0];
    EXPECT_EQ(ny.name, "Ny1");
    EXPECT_EQ(ny.kind, "TMenuItem");
    EXPECT_TRUE(ny.children.empty());
    // Properties keep their written order: Caption, ShortCut, OnClick.
    ASSERT_EQ(ny.properties.size(), 3u);
    EXPECT_EQ(ny.properties[1].name, "ShortCut");
    EXPECT_EQ(ny.properties[1].value.type, Type::Integer);
    EXPECT_EQ(ny.properties[1].value.integer, 16456);
    EXPECT_EQ(ny.properties[1].line, 11);
    // A handler name is a bare word, read as an Identifier rather than a String.
    EXPECT_EQ(ny.properties[2].value.type, Type::Identifier);
    EXPECT_EQ(ny.properties[2].value.text, "Ny1Click");

    const ComponentDescription& memo = form.children[1];
    EXPECT_EQ(memo.name, "Memo1");
    EXPECT_EQ(memo.line, 14);
    ASSERT_EQ(memo.properties.size(), 1u);
    EXPECT_EQ(memo.properties[0].value.integer, 529);

    // A property after the children, indented as the form's, is the form's.
    ASSERT_EQ(form.properties.size(), 3u);
    EXPECT_EQ(form.properties[0].name, "Caption");
    EXPECT_EQ(form.properties[0].value.text, "Skrivia v2.00");
    // A leading minus is read as part of the integer.
    EXPECT_EQ(form.properties[1].value.integer, -12);
    EXPECT_EQ(form.properties[2].name, "Color");
    EXPECT_EQ(form.properties[2].value.type, Type::Identifier);
    // Color comes after Memo1's children, and its four-space indent makes it the form's.
    EXPECT_EQ(form.properties[2].line, 16);
}

TEST(FormDescription, CrLfLinesReadAsLfLines)
{
    std::string crlf;
    // Every LF becomes CR LF. The same values are expected, so a CR must not be left at the end of
    // a value.
    for (const char c : std::string_view(goodDescription))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const ComponentDescription form = parseFormDescription(crlf, "Unit1.form");
    EXPECT_EQ(form.properties[0].value.text, "Skrivia v2.00");
    EXPECT_EQ(form.children[1].name, "Memo1");
    EXPECT_EQ(form.children[1].properties[0].value.integer, 529);
}

TEST(FormDescription, ValuesOfEachType)
{
    const struct {
        const char* written;
        Type type;
        std::int64_t integer;
        std::string text;
    } cases[] = {
        {"0", Type::Integer, 0, {}},
        {"-5", Type::Integer, -5, {}},
        {"16456", Type::Integer, 16456, {}},
        {"9223372036854775807", Type::Integer, 9223372036854775807, {}},
        {R"("")", Type::String, 0, {}},
        {R"("two words")", Type::String, 0, "two words"},
        {R"("say \"hi\"")", Type::String, 0, "say \"hi\""},
        {R"("back\\slash")", Type::String, 0, "back\\slash"},
        {R"("one\r\ntwo")", Type::String, 0, "one\r\ntwo"},
        {R"("\\n is not a break")", Type::String, 0, "\\n is not a break"},
        {R"("a = b")", Type::String, 0, "a = b"},
        {R"("# no comment")", Type::String, 0, "# no comment"},
        {"\"\xC3\x96ppna\"", Type::String, 0, "\xC3\x96ppna"},
        {"clBtnFace", Type::Identifier, 0, "clBtnFace"},
        {"true", Type::Identifier, 0, "true"},
        {"_x9", Type::Identifier, 0, "_x9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        // Each value is the one property of a minimal form. Fields that do not belong to the
        // value's type are expected at their defaults: integer 0 for strings and identifiers,
        // empty text for integers.
        const std::string text = std::string("F: TF\n    P = ") + c.written;
        // at(0) throws if no property was read, which fails the case.
        const DescriptionValue value = parseFormDescription(text, "t").properties.at(0).value;
        EXPECT_EQ(value.type, c.type);
        EXPECT_EQ(value.integer, c.integer);
        EXPECT_EQ(value.text, c.text);
    }
}

TEST(FormDescription, MalformedLinesAreReportedWithSourceAndLine)
{
    const struct {
        const char* text;
        std::vector<std::string> reported; // each a line of the message
    } cases[] = {
        {"", {"test.form:1: the description is empty"}},
        {"# nothing but a comment\n\n", {"test.form:1: the description is empty"}},
        {"Form1 TForm1", {"test.form:1: expected \"Name: Kind\", found \"Form1 TForm1\""}},
        {"F: TF\n    Left = 1x", {"test.form:2: \"1x\" is not a value"}},
        {"F: TF\n    Left =", {"test.form:2: \"\" is not a value"}},
        {"F: TF\n\n    Left = 99999999999999999999",
         {"test.form:3: 99999999999999999999 is out of range"}},
        {"F: TF\n    9x = 1", {"test.form:2: \"9x\" is not a property name"}},
        {"F: TF\n    Caption = \"open",
         {"test.form:2: a string must end with \" and nothing after it"}},
        {"F: TF\n    Caption = \"a\" b",
         {"test.form:2: a string must end with \" and nothing after it"}},
        {"F: TF\n    Caption = \"a\\",
         {"test.form:2: a string must end with \" and nothing after it"}},
        {"F: TF\n    Caption = \"\\q\"", {"test.form:2: unknown escape \\q"}},
        {"F: TF\nG: TG", {"test.form:2: only one window may be described"}},
        {"F: TF\n\tLeft = 1", {"test.form:2: only one window may be described"}},
        {"F: TF\n    Memo1 TMemo\n        Left = 1",
         {"test.form:2: expected \"Name: Kind\", found \"Memo1 TMemo\""}},
        {"F: TF\n    Left = x y\n    M: TMemo\n        Top = \"\n    N TMemo",
         {"test.form:2: \"x y\" is not a value",
          "test.form:4: a string must end with \" and nothing after it",
          "test.form:5: expected \"Name: Kind\", found \"N TMemo\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string expected;
        for (const std::string& line : c.reported)
            expected += (expected.empty() ? "" : "\n") + line;
        EXPECT_EQ(errorOf(c.text), expected);
    }
}

} // namespace
