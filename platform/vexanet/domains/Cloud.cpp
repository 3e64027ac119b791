/*
 * Keeps one password in memory, shows it on a read and replaces it on a write that passes the
 * check. The profile's password is kept beside it, for the full recovery to put back.
 */
#include "Cloud.h"

#include "BodyText.h"

#include <vector>

namespace vexanet {

namespace {

bool acceptable(const std::string& p)
{
    // Counts bytes; a byte outside ASCII is refused below in any case.
    if (p.size() < 8 || p.size() > 16)
        return false;
    bool digit = false, letter = false;
    for (char c : p) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            letter = true;
        else
            return false;
    }
    return digit && letter;
}

} // namespace

int Cloud::read(const Request&, Replies& out)
{
    out.add(ElementWriter("CloudConfig")("Passwd", m_password).done());
    return 0;
}

int Cloud::write(const Request& r, Replies&)
{
    std::vector<Element> els;
    if (!parseElements(r.body, &els))
        return -1;
    // The first CloudConfig element with a Passwd decides; later ones are not looked at.
    for (const Element& e : els) {
        if (e.name != "CloudConfig" || !hasAttr(e.attrs, "Passwd"))
            continue;
        const std::string password = attr(e.attrs, "Passwd");
        if (!acceptable(password))
            return -1;
        m_password = password;
        return 0;
    }
    return -1;
}

void Cloud::restore(Recovery kind)
{
    if (kind == Recovery::Full)
        m_password = m_profilePassword;
}

} // namespace vexanet
