#ifndef ATTRIBUTEELEMENT_H
#define ATTRIBUTEELEMENT_H

#include <QByteArray>
#include <QList>
#include <QString>

// A configuration body element in the recorder's attribute style: the line
// "<Name", one line name="value" per attribute, then the line "/>", lines
// joined by CR LF. Values go out as UTF-8 and XML-escaped, so that a typed
// quote or ampersand (or one the recorder sent and the page sends back)
// cannot end an attribute or add one.
class AttributeElement {
public:
    explicit AttributeElement(const char* name);

    AttributeElement& add(const QString& name, const QString& value);
    AttributeElement& add(const QString& name, int value);
    // An empty line before the closing "/>".
    AttributeElement& blankLine();

    QByteArray text() const;

    // Elements joined by CR LF, none after the last.
    static QByteArray join(const QList<QByteArray>& elements);

private:
    QList<QByteArray> m_lines;
};

#endif // ATTRIBUTEELEMENT_H
