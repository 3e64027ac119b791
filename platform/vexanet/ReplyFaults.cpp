/*
 * Builds deliberately broken reply bodies from a given one, either cut short or blown up.
 */
#include "ReplyFaults.h"

namespace vexanet {

std::string malformedBody(const std::string& body)
{
    std::string out = body.substr(0, body.size() / 2);
    return out + "\"<&bad =\"";
}

std::string oversizedBody(const std::string& body)
{
    const std::string pad(4096, 'X');
    std::string out;
    out.reserve(body.size() * 4);
    bool inValue = false;
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '"') {
            // At a closing quote the padding goes in before it: Id="7" becomes 7 followed by 4096
            // X, still quoted.
            if (inValue)
                out += pad;
            inValue = !inValue;
        }
        out += body[i];
    }
    std::string extra;
    for (int i = 0; i < 1000; ++i)
        extra += "\r\n<ChannelInfo\r\nChannelId=\"" + std::to_string(100000 + i) + "\"\r\nIpAddr=\""
                 + pad.substr(0, 64) + "\"\r\n/>";
    // The extras go before the last closing tag, so inside its element; a body without one gets
    // them at the end.
    size_t close = out.rfind("</");
    if (close != std::string::npos && body.find("</") != std::string::npos)
        out.insert(close, extra + "\r\n");
    else
        out += extra;
    return out;
}

} // namespace vexanet
