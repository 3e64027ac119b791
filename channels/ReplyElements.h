#ifndef REPLYELEMENTS_H
#define REPLYELEMENTS_H

#include <QDomElement>
#include <QVector>

// The elements of a reply that has no root of its own (blocks one after
// another): the text, read as Latin-1, wrapped in a MESSAGE_BODY element;
// its children named tag, in document order. None for a text that does not
// parse. The elements keep their document alive.
QVector<QDomElement> replyElements(const char* xml, const QString& tag);

#endif // REPLYELEMENTS_H
