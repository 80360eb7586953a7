/*
 * Turns the indented text of a window description into a tree of ComponentDescription nodes.
 * significantLines first splits the text into numbered, trimmed lines and drops blank and comment
 * lines. component then walks those lines with a shared cursor: each deeper line is a property
 * when it has an '=' before any quote, and a nested component otherwise. Problems are gathered
 * rather than thrown one at a time, so one run reports every malformed line, and parse raises them
 * together once the whole tree is read.
 */
#include "FormDescription.h"

#include "text/Error.h"

#include <charconv>

namespace {

// One significant line: its 1-based number in the source (blank and comment lines are counted
// too), the count of its leading spaces, and its text with blanks trimmed from both ends.
struct Line {
    int number;
    std::size_t indent;
    std::string_view body;
};

// Names are ASCII: letters, digits and "_", not starting with a digit. Bytes of UTF-8 are
// none of these, so no locale's classification can come in.
bool isNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9');
}

bool isName(std::string_view text)
{
    if (text.empty() || !isNameStart(text.front()))
        return false;
    for (const char c : text) {
        if (!isNameChar(c))
            return false;
    }
    return true;
}

// A name or names joined by dots, as "Font.Name".
bool isPropertyName(std::string_view text)
{
    // Checks each dot-separated segment in turn; an empty segment fails isName, so "Font..Name",
    // ".Name" and "Name." are all rejected.
    for (;;) {
        const auto dot = text.find('.');
        if (!isName(text.substr(0, dot)))
            return false;
        if (dot == std::string_view::npos)
            return true;
        text.remove_prefix(dot + 1);
    }
}

bool isInteger(std::string_view text)
{
    // One leading minus is allowed; "-" alone fails because nothing is left after it, and a "+"
    // sign is not accepted.
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

bool isBlank(char c)
{
    // Newline is left out because significantLines has already split on it; a stray CR, a tab and
    // the like are trimmed from the ends of lines.
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

class Parser {
public:
    explicit Parser(std::string_view sourceName) : sourceName_(sourceName) {}

    ComponentDescription parse(std::string_view text)
    {
        const std::vector<Line> lines = significantLines(text);
        // With no lines, component would read lines[0], so this problem is raised at once instead
        // of being gathered.
        if (lines.empty()) {
            fail(1, "the description is empty");
            throwProblems(); // there is no component to read on from
        }
        std::size_t at = 0;
        ComponentDescription root = component(lines, at, -1);
        // The root takes every following line indented deeper than itself, so any line left over
        // here sits at the root's depth or shallower.
        if (at != lines.size())
            fail(lines[at].number, "only one window may be described");
        if (!problems_.empty())
            throwProblems();
        return root;
    }

private:
    static std::vector<Line> significantLines(std::string_view text)
    {
        std::vector<Line> lines;
        int number = 0;
        // The test uses <= so that the piece after the last '\n' is read too; when the text ends
        // with '\n', that piece is empty and is skipped, as is an empty text.
        for (std::size_t start = 0; start <= text.size();) {
            const auto end = std::min(text.find('\n', start), text.size());
            std::string_view line = text.substr(start, end - start);
            start = end + 1;
            ++number;
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            const std::string_view body = trimmed(line);
            if (body.empty() || body.front() == '#')
                continue;
            // Only spaces count towards the indent; a line that starts with a tab gets indent 0,
            // although its body is trimmed.
            const std::size_t indent = std::min(line.find_first_not_of(' '), line.size());
            lines.push_back({number, indent, body});
        }
        return lines;
    }

    // Reads the component header at lines[at] and everything indented under it.
    ComponentDescription component(const std::vector<Line>& lines, std::size_t& at,
                                   std::ptrdiff_t parentIndent)
    {
        const Line& head = lines[at++];
        ComponentDescription node;
        node.line = head.number;
        if (std::ptrdiff_t(head.indent) <= parentIndent)
            fail(head.number, "expected an indented component");
        const auto colon = head.body.find(':');
        const std::string_view name = trimmed(head.body.substr(0, colon));
        const std::string_view kind =
            colon == std::string_view::npos ? std::string_view() : trimmed(head.body.substr(colon + 1));
        if (isName(name) && isName(kind)) {
            node.name = name;
            node.kind = kind;
        } else {
            fail(head.number, "expected \"Name: Kind\", found \"" + std::string(head.body) + "\"");
        }
        // Every deeper line belongs to this component, and the recursive call consumes a child's
        // own deeper lines, so the loop resumes at the next line no deeper than that child. For
        // example, under "Form1: TForm1" at indent 0, both "Left = 0" and "Memo1: TMemo" at indent
        // 4 belong to Form1: the first as a property, the second as a child.
        while (at < lines.size() && lines[at].indent > head.indent) {
            if (isProperty(lines[at].body)) {
                node.properties.push_back(property(lines[at]));
                ++at;
            } else {
                node.children.push_back(component(lines, at, std::ptrdiff_t(head.indent)));
            }
        }
        return node;
    }

    static bool isProperty(std::string_view body)
    {
        const auto equals = body.find('=');
        const auto quote = body.find('"');
        // The '=' must come before any quote, so a string value holding '=' does not change how
        // the line is read: in Caption = "a=b" the '=' at 8 comes before the quote at 10. A
        // leading '=' makes the line a component header, which then fails as one.
        return equals != std::string_view::npos && equals > 0 && (quote == std::string_view::npos || equals < quote);
    }

    DescriptionProperty property(const Line& line)
    {
        const auto equals = line.body.find('=');
        DescriptionProperty p;
        p.line = line.number;
        p.name = trimmed(line.body.substr(0, equals));
        if (!isPropertyName(p.name))
            fail(line.number, "\"" + p.name + "\" is not a property name");
        // Everything after the first '=' is the value; a second '=' stays in it, where value
        // rejects it unless it is inside a string.
        p.value = value(trimmed(line.body.substr(equals + 1)), line.number);
        return p;
    }

    DescriptionValue value(std::string_view text, int lineNumber)
    {
        DescriptionValue v;
        if (!text.empty() && text.front() == '"') {
            v.type = DescriptionValue::Type::String;
            v.text = unquote(text, lineNumber);
        } else if (isInteger(text)) {
            // isInteger has already checked the digits, so only overflow fails here:
            // "9223372036854775808" exceeds int64 and is reported as out of range. The type is
            // left at its default, Integer.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v.integer);
            if (error != std::errc() || end != text.data() + text.size())
                fail(lineNumber, std::string(text) + " is out of range");
        } else if (isName(text)) {
            v.type = DescriptionValue::Type::Identifier;
            v.text = text;
        } else {
            // Built in steps: "x" + string + "y" in one expression makes GCC 12 at -O3 warn of an
            // overlapping copy that cannot happen.
            std::string message = "\"";
            message += text;
            message += "\" is not a value";
            fail(lineNumber, message);
        }
        return v;
    }

    std::string unquote(std::string_view text, int lineNumber)
    {
        std::string out;
        // Starts just past the opening quote and stops at the first unescaped quote; after the
        // loop, i must index the last character.
        std::size_t i = 1;
        for (; i < text.size() && text[i] != '"'; ++i) {
            if (text[i] != '\\') {
                out += text[i];
                continue;
            }
            if (++i == text.size())
                break;
            switch (text[i]) {
            case 'r': out += '\r'; break;
            case 'n': out += '\n'; break;
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            default: fail(lineNumber, std::string("unknown escape \\") + text[i]);
            }
        }
        // This catches a missing closing quote (i reaches the size), text after the closing quote
        // (in "ab"x, i is 3 and the size is 5) and a trailing lone backslash.
        if (i + 1 != text.size())
            fail(lineNumber, "a string must end with \" and nothing after it");
        return out;
    }

    [[noreturn]] void throwProblems() const
    {
        std::string message;
        for (const std::string& problem : problems_)
            message += (message.empty() ? "" : "\n") + problem;
        throw skrivia::text::Error(message);
    }

    void fail(int lineNumber, const std::string& what)
    {
        // Each problem is prefixed with the source name and the line number, as "form.txt:7: ...".
        problems_.push_back(sourceName_ + ":" + std::to_string(lineNumber) + ": " + what);
    }

    std::string sourceName_;
    std::vector<std::string> problems_;
};

} // namespace

ComponentDescription parseFormDescription(std::string_view text, std::string_view sourceName)
{
    return Parser(sourceName).parse(text);
}
