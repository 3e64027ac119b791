// Reading the program's request bodies and writing reply bodies in the
// forms its parsers read: attribute-style elements, one attribute per line.
#ifndef VEXANET_BODYTEXT_H
#define VEXANET_BODYTEXT_H

#include <map>
#include <string>
#include <vector>

namespace vexanet {

using Attributes = std::map<std::string, std::string>;
struct Element {
    std::string name;
    Attributes attrs;
};

// Every element of a body in document order, the body's blocks having no
// root of their own; false when it is not XML.
bool parseElements(const std::string& body, std::vector<Element>* out);
// The value of an attribute, empty when it is missing.
std::string attr(const Attributes& a, const char* name);
bool hasAttr(const Attributes& a, const char* name);
// A decimal number within +-10^9, else fallback.
int number(const std::string& text, int fallback);
bool isIpv4(const std::string& text);

// An attribute-style element: one attribute per line, lines ended by CR LF.
class ElementWriter {
public:
    explicit ElementWriter(const char* name);
    ElementWriter& operator()(const char* name, const std::string& value);
    ElementWriter& operator()(const char* name, const char* value);
    ElementWriter& operator()(const char* name, int value);
    std::string done() const { return m_text + "/>"; }
    // The start tag only, for an element with children.
    std::string open() const { return m_text + ">"; }

private:
    std::string m_text;
};

// Blocks joined by CR LF.
std::string join(const std::vector<std::string>& parts);
// Names travel as hexadecimal text of their GBK bytes.
std::string gbkHex(const std::string& utf8);
// "a.b.c.d" with its last number replaced (192.168.1. when not an address).
std::string withHost(const std::string& address, int host);
std::string macFor(int n);

} // namespace vexanet

#endif
