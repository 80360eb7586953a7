#include "FormDescription.h"

#include "text/Error.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

struct Line {
    int number;
    int indent;
    QString body;
};

class Parser {
public:
    explicit Parser(QString sourceName) : sourceName_(std::move(sourceName)) {}

    ComponentDescription parse(const QString& text)
    {
        std::vector<Line> lines = significantLines(text);
        if (lines.empty()) {
            fail(1, QStringLiteral("the description is empty"));
            throwProblems(); // there is no component to read on from
        }
        std::size_t at = 0;
        ComponentDescription root = component(lines, at, -1);
        if (at != lines.size())
            fail(lines[at].number, QStringLiteral("only one window may be described"));
        if (!problems_.isEmpty())
            throwProblems();
        return root;
    }

private:
    static std::vector<Line> significantLines(const QString& text)
    {
        std::vector<Line> lines;
        const QStringList raw = text.split(QLatin1Char('\n'));
        for (int i = 0; i < raw.size(); ++i) {
            QString line = raw[i];
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            const QString body = line.trimmed();
            if (body.isEmpty() || body.startsWith(QLatin1Char('#')))
                continue;
            int indent = 0;
            while (indent < line.size() && line[indent] == QLatin1Char(' '))
                ++indent;
            lines.push_back({i + 1, indent, body});
        }
        return lines;
    }

    // Reads the component header at lines[at] and everything indented under it.
    ComponentDescription component(const std::vector<Line>& lines, std::size_t& at,
                                   int parentIndent)
    {
        static const QRegularExpression header(
            QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\s*:\\s*([A-Za-z_][A-Za-z0-9_]*)$"));
        const Line& head = lines[at++];
        ComponentDescription node;
        node.line = head.number;
        if (head.indent <= parentIndent)
            fail(head.number, QStringLiteral("expected an indented component"));
        if (const auto m = header.match(head.body); m.hasMatch()) {
            node.name = m.captured(1);
            node.kind = m.captured(2);
        } else {
            fail(head.number, QStringLiteral("expected \"Name: Kind\", found \"%1\"").arg(head.body));
        }
        while (at < lines.size() && lines[at].indent > head.indent) {
            if (isProperty(lines[at].body)) {
                node.properties.push_back(property(lines[at]));
                ++at;
            } else {
                node.children.push_back(component(lines, at, head.indent));
            }
        }
        return node;
    }

    static bool isProperty(const QString& body)
    {
        const auto equals = body.indexOf(QLatin1Char('='));
        const auto quote = body.indexOf(QLatin1Char('"'));
        return equals > 0 && (quote < 0 || equals < quote);
    }

    DescriptionProperty property(const Line& line)
    {
        const auto equals = line.body.indexOf(QLatin1Char('='));
        DescriptionProperty p;
        p.line = line.number;
        p.name = line.body.left(equals).trimmed();
        static const QRegularExpression propertyName(
            QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)*$"));
        if (!propertyName.match(p.name).hasMatch())
            fail(line.number, QStringLiteral("\"%1\" is not a property name").arg(p.name));
        p.value = value(line.body.mid(equals + 1).trimmed(), line.number);
        return p;
    }

    DescriptionValue value(const QString& text, int lineNumber)
    {
        static const QRegularExpression integer(QStringLiteral("^-?[0-9]+$"));
        static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        DescriptionValue v;
        if (text.startsWith(QLatin1Char('"'))) {
            v.type = DescriptionValue::Type::String;
            v.text = unquote(text, lineNumber);
        } else if (integer.match(text).hasMatch()) {
            bool ok = false;
            v.integer = text.toLongLong(&ok);
            if (!ok)
                fail(lineNumber, QStringLiteral("%1 is out of range").arg(text));
        } else if (identifier.match(text).hasMatch()) {
            v.type = DescriptionValue::Type::Identifier;
            v.text = text;
        } else {
            fail(lineNumber, QStringLiteral("\"%1\" is not a value").arg(text));
        }
        return v;
    }

    QString unquote(const QString& text, int lineNumber)
    {
        QString out;
        qsizetype i = 1;
        for (; i < text.size() && text[i] != QLatin1Char('"'); ++i) {
            if (text[i] != QLatin1Char('\\')) {
                out += text[i];
                continue;
            }
            if (++i == text.size())
                break;
            switch (text[i].unicode()) {
            case 'r': out += QLatin1Char('\r'); break;
            case 'n': out += QLatin1Char('\n'); break;
            case '"': out += QLatin1Char('"'); break;
            case '\\': out += QLatin1Char('\\'); break;
            default: fail(lineNumber, QStringLiteral("unknown escape \\%1").arg(text[i]));
            }
        }
        if (i != text.size() - 1)
            fail(lineNumber, QStringLiteral("a string must end with \" and nothing after it"));
        return out;
    }

    [[noreturn]] void throwProblems() const
    {
        throw skrivia::text::Error(problems_.join(QLatin1Char('\n')).toStdString());
    }

    void fail(int lineNumber, const QString& what)
    {
        problems_ << QStringLiteral("%1:%2: %3").arg(sourceName_).arg(lineNumber).arg(what);
    }

    QString sourceName_;
    QStringList problems_;
};

} // namespace

ComponentDescription parseFormDescription(const QString& text, const QString& sourceName)
{
    return Parser(sourceName).parse(text);
}
