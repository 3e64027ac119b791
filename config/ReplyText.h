#ifndef REPLYTEXT_H
#define REPLYTEXT_H

class QDomDocument;
class TiXmlDocument;
class TiXmlElement;

// The two ways the configuration pages read a reply of the recorder, which
// is outside input: malformed text is refused, never read past.
class ReplyText {
public:
    // The text wrapped in a MESSAGE_BODY element, read with Qt's DOM; false
    // for a null or malformed text.
    static bool readWrapped(const char* xml, QDomDocument* doc);
    // The first element of the text (whatever its name) read with TinyXML,
    // or null for a null or malformed text, no element, or an element with
    // child nodes (text or elements). The element lives in doc.
    static const TiXmlElement* childlessRoot(const char* xml, TiXmlDocument* doc);
};

#endif // REPLYTEXT_H
