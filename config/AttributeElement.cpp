#include "config/AttributeElement.h"

namespace {
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");
}

AttributeElement::AttributeElement(const char* name)
{
    m_lines.append(QByteArray("<") + name);
}

AttributeElement& AttributeElement::add(const QString& name, const QString& value)
{
    m_lines.append(name.toUtf8() + "=\"" + escaped(value) + '"');
    return *this;
}

AttributeElement& AttributeElement::add(const QString& name, int value)
{
    return add(name, QString::number(value));
}

AttributeElement& AttributeElement::blankLine()
{
    m_lines.append(QByteArray());
    return *this;
}

QByteArray AttributeElement::text() const
{
    QList<QByteArray> lines = m_lines;
    lines.append(QByteArrayLiteral("/>"));
    return join(lines);
}

QByteArray AttributeElement::escaped(const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        // A parser would fold these into blanks inside an attribute.
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default: out += c;
        }
    }
    return out;
}

QByteArray AttributeElement::join(const QList<QByteArray>& elements)
{
    QByteArray out;
    for (int i = 0; i < elements.size(); ++i) {
        if (i)
            out += kLineEnd;
        out += elements[i];
    }
    return out;
}
