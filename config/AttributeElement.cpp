/*
 * Collects the lines of one XML element and joins them on request. Attributes keep the order of
 * the add calls. Those return the element itself, so that calls can be chained.
 */
#include "config/AttributeElement.h"

#include "common/TextHelpers.h"

namespace {
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");
}

AttributeElement::AttributeElement(const char* name)
{
    m_lines.append(QByteArray("<") + name);
}

AttributeElement& AttributeElement::add(const QString& name, const QString& value)
{
    // Only the value is escaped: the name must already be a valid attribute name.
    const QByteArray text = xmlEscaped(value.toUtf8(), XmlEscapeApostrophe | XmlEscapeBlanks);
    m_lines.append(name.toUtf8() + "=\"" + text + '"');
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
    // A copy, so text() can be called again and more attributes added afterwards.
    QList<QByteArray> lines = m_lines;
    lines.append(QByteArrayLiteral("/>"));
    return join(lines);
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
