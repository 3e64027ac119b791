/*
 * Keeps the interface settings in memory, with fixed defaults instead of profile values. A read
 * prints them together with the resolutions on offer; a write has to name a known language and one
 * of those resolutions, and changes nothing unless all its values pass.
 */
#include "General.h"

#include "BodyText.h"

#include <algorithm>
#include <climits>

namespace vexanet {

namespace {
const char* const kLanguages[] = {"English", "Chinese"};
}

// The offered resolutions are set once and survive a recovery; the default that reset picks must
// be among them.
General::General() : m_resolutions{"1024*768", "1280*1024", "1920*1080", "3840*2160"}
{
    reset();
}

void General::reset()
{
    m_language = "English";
    m_transparency = 0;
    m_devId = "1";
    m_resolution = "1920*1080";
    m_guide = 1;
}

void General::restore(Recovery)
{
    reset();
}

int General::generalConfig(const Request&, Replies& out)
{
    // Each offered resolution followed by a comma, the last one too.
    std::string list;
    for (const std::string& r : m_resolutions)
        list += r + ",";
    out.add(ElementWriter("GeneralConfig")("Language", m_language)("Transparency", m_transparency)(
                "DevID", m_devId)("Resolution", m_resolution)("GuideEnable", m_guide)(
                "ResolutionList", list)
                .done());
    return 0;
}

int General::writeGeneralConfig(const Request& r, Replies&)
{
    std::vector<Element> els;
    if (!parseElements(r.body, &els) || els.empty() || els[0].name != "GeneralConfig")
        return -1;
    const Attributes& a = els[0].attrs;
    const std::string language = attr(a, "Language");
    const std::string resolution = attr(a, "Resolution");
    // INT_MIN fails the checks below, so a missing or unreadable number refuses the write instead
    // of keeping the old value.
    const int transparency = number(attr(a, "Transparency"), INT_MIN);
    const int guide = number(attr(a, "GuideEnable"), INT_MIN);
    const bool known = std::any_of(std::begin(kLanguages), std::end(kLanguages),
                                   [&](const char* l) { return language == l; });
    const bool offered =
        std::find(m_resolutions.begin(), m_resolutions.end(), resolution) != m_resolutions.end();
    if (!known || !offered || transparency < 0 || transparency > 2 || (guide != 0 && guide != 1))
        return -1;
    // DevID is not taken from the body and stays as reset set it.
    m_language = language;
    m_transparency = transparency;
    m_resolution = resolution;
    m_guide = guide;
    return 0;
}

} // namespace vexanet
