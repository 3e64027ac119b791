/*
 * Turns XML request bodies into a flat list of elements with TinyXML, and builds reply text by
 * hand, one attribute per line. The list does not record nesting, so callers go by element names
 * and document order. The helpers around it read numbers and addresses from attribute text and
 * encode names; none of them keeps state between calls.
 */
#include "BodyText.h"

#include <tinyxml.h>

#include <arpa/inet.h>
#include <iconv.h>

#include <cstdio>
#include <cstdlib>

namespace vexanet {

namespace {

// Works in one pass, so the ampersands it adds are not escaped again: a&b< becomes a&amp;b&lt;.
std::string escape(const std::string& v)
{
    std::string out;
    out.reserve(v.size());
    for (char c : v) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

bool parseElements(const std::string& body, std::vector<Element>* out)
{
    TiXmlDocument doc;
    // XML allows one root, but a body may hold several blocks side by side. The wrapper supplies
    // that root and is left out of the result.
    std::string wrapped = "<MESSAGE_BODY>" + body + "</MESSAGE_BODY>";
    doc.Parse(wrapped.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (doc.Error() || !doc.RootElement())
        return false;
    std::vector<const TiXmlElement*> stack;
    for (const TiXmlElement* e = doc.RootElement()->FirstChildElement(); e;
         e = e->NextSiblingElement()) {
        stack.push_back(e);
        while (!stack.empty()) {
            const TiXmlElement* cur = stack.back();
            stack.pop_back();
            Element el;
            el.name = cur->Value();
            for (const TiXmlAttribute* a = cur->FirstAttribute(); a; a = a->Next())
                el.attrs[a->Name()] = a->Value();
            out->push_back(el);
            std::vector<const TiXmlElement*> children;
            for (const TiXmlElement* c = cur->FirstChildElement(); c; c = c->NextSiblingElement())
                children.push_back(c);
            // Pushed in reverse, so that the first child is popped first: an element a with
            // children b and c, where b holds d, comes out as a, b, d, c.
            stack.insert(stack.end(), children.rbegin(), children.rend());
        }
    }
    return true;
}

// A missing attribute and an empty one look the same here; hasAttr() tells them apart.
std::string attr(const Attributes& a, const char* name)
{
    auto it = a.find(name);
    return it == a.end() ? std::string() : it->second;
}

bool hasAttr(const Attributes& a, const char* name)
{
    return a.count(name) != 0;
}

int number(const std::string& text, int fallback)
{
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // Text after the digits, as in "12a", gives the fallback. On overflow strtol returns its
    // limit, which the range test refuses too, so the cast keeps the value.
    if (text.empty() || *end || v < -1000000000L || v > 1000000000L)
        return fallback;
    return static_cast<int>(v);
}

bool isIpv4(const std::string& text)
{
    in_addr a;
    return inet_pton(AF_INET, text.c_str(), &a) == 1;
}

ElementWriter::ElementWriter(const char* name)
{
    m_text = std::string("<") + name + "\r\n";
}

ElementWriter& ElementWriter::operator()(const char* name, const std::string& value)
{
    m_text += std::string(name) + "=\"" + escape(value) + "\"\r\n";
    return *this;
}

ElementWriter& ElementWriter::operator()(const char* name, const char* value)
{
    return (*this)(name, std::string(value));
}

ElementWriter& ElementWriter::operator()(const char* name, int value)
{
    return (*this)(name, std::to_string(value));
}

std::string join(const std::vector<std::string>& parts)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += "\r\n";
        out += parts[i];
    }
    return out;
}

std::string gbkHex(const std::string& utf8)
{
    std::string bytes;
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd != reinterpret_cast<iconv_t>(-1)) {
        std::string in = utf8;
        // GBK needs at most two bytes for a character, so this is room enough.
        std::vector<char> out(in.size() * 2 + 8);
        char* ip = in.data();
        char* op = out.data();
        size_t il = in.size(), ol = out.size();
        if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1))
            bytes.assign(out.data(), op);
        iconv_close(cd);
    }
    // When the conversion fails, the UTF-8 bytes themselves are written as hexadecimal.
    if (bytes.empty())
        bytes = utf8;
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    // Unsigned, as a negative char would index before the digits.
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

std::string withHost(const std::string& address, int host)
{
    size_t dot = address.rfind('.');
    std::string prefix = isIpv4(address) && dot != std::string::npos ? address.substr(0, dot + 1)
                                                                     : std::string("192.168.1.");
    return prefix + std::to_string(host);
}

std::string macFor(int n)
{
    // The low 24 bits of n fill the last three bytes: 258 ends in 00:01:02.
    char buf[32];
    std::snprintf(buf, sizeof(buf), "00:1A:2B:%02X:%02X:%02X", (n >> 16) & 0xFF, (n >> 8) & 0xFF,
                  n & 0xFF);
    return buf;
}

} // namespace vexanet
