/*
 * Keeps one simulated camera's direction, lens settings and presets, and changes them by short
 * tagged texts that are searched as plain text, not run through an XML parser. A command is
 * matched against the movement table, then the lens table, then the remaining names. Movements
 * change the position at once and raise a flag that stays up until a stop or a recalled position
 * clears it. Presets hold copies of the position, while the watch position is just a preset's
 * name, looked up when it is called.
 */
#include "CameraPtz.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vexanet {

namespace {

const char kBlanks[] = " \t\r\n";

std::string trimmed(const std::string& s)
{
    size_t a = s.find_first_not_of(kBlanks);
    if (a == std::string::npos)
        return std::string();
    size_t b = s.find_last_not_of(kBlanks);
    return s.substr(a, b - a + 1);
}

// Works in a single pass, so a character just decoded is not looked at again: &amp;lt; becomes
// &lt; and not a bracket. An ampersand that starts none of the five entities is kept as it is.
std::string decoded(const std::string& s)
{
    static const struct {
        const char* entity;
        char c;
    } entities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        bool replaced = false;
        if (s[i] == '&') {
            for (const auto& e : entities) {
                size_t n = std::char_traits<char>::length(e.entity);
                if (s.compare(i, n, e.entity) == 0) {
                    out += e.c;
                    i += n;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += s[i++];
    }
    return out;
}

// The text of the first <tag> element: "<tag>" or "<tag ...>" up to
// "</tag", trimmed and decoded; found says whether the element is there.
std::string element(const std::string& text, const std::string& tag, bool* found = nullptr)
{
    if (found)
        *found = false;
    const std::string open = "<" + tag;
    // The character after the name must end it, so a search for pan passes over panspeed and goes
    // on to the next match. A self-closed element with no blank before its slash is passed over
    // too.
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        size_t after = at + open.size();
        if (after >= text.size() || (text[after] != '>' && !std::strchr(kBlanks, text[after])))
            continue;
        size_t start = text.find('>', after);
        // An element that is never finished counts as absent: the text is empty and found stays
        // false.
        if (start == std::string::npos)
            return std::string();
        ++start;
        size_t end = text.find("</" + tag, start);
        if (end == std::string::npos)
            return std::string();
        if (found)
            *found = true;
        return decoded(trimmed(text.substr(start, end - start)));
    }
    return std::string();
}

// A missing element means speed 5. One that is there but holds no number reads as 0 and is raised
// to 1, and 99 is lowered to 10.
int speedOf(const std::string& text, const char* tag)
{
    bool found = false;
    const std::string v = element(text, tag, &found);
    long n = found ? std::strtol(v.c_str(), nullptr, 10) : 5;
    return static_cast<int>(std::min(10L, std::max(1L, n)));
}

int clamp(int v, int lo, int hi)
{
    return std::min(hi, std::max(lo, v));
}

// A name that the list's answer can carry: "^" ends an entry and the line
// feeds frame the list.
bool acceptableName(const std::string& name)
{
    return !name.empty() && name.size() <= CameraPtz::kMaxPresetBytes
           && name.find_first_of("^\r\n") == std::string::npos;
}

} // namespace

CameraPtz::CameraPtz()
{
    // Three presets a camera comes with, at different places.
    for (int i = 0; i < 3; ++i) {
        // The presets are named 1, 2 and 3 and point at 0, 120 and 240 degrees, with tilt and lens
        // at their defaults.
        Preset p;
        p.name = std::to_string(i + 1);
        p.at.pan = i * 120;
        m_presets.push_back(p);
    }
}

void CameraPtz::panTilt(int dPan, int dTilt)
{
    // Pan wraps round and tilt stops at its ends. The remainder of a negative number is negative
    // in C++, hence the added 360: from 0, a step of -5 gives 355.
    m_position.pan = ((m_position.pan + dPan) % 360 + 360) % 360;
    m_position.tilt = clamp(m_position.tilt + dTilt, -90, 90);
}

// The pointer leads into m_presets and is good only until a preset is added or erased. Names must
// match byte for byte.
CameraPtz::Preset* CameraPtz::find(const std::string& name)
{
    for (Preset& p : m_presets) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

std::string CameraPtz::presetList() const
{
    // The reader takes what stands between the first and the last line feed
    // and drops the line feeds inside; long lists come in lines of ten.
    std::string text = "<PresetList>";
    if (!m_guard.empty())
        text += "<guard>" + m_guard + "</guard>";
    // The count goes first and every entry ends in a caret, so the three initial presets read
    // 3^1^2^3^.
    text += "\n" + std::to_string(m_presets.size()) + "^";
    for (size_t i = 0; i < m_presets.size(); ++i) {
        if (i > 0 && i % 10 == 0)
            text += "\n";
        text += m_presets[i].name + "^";
    }
    return text + "\n</PresetList>";
}

int CameraPtz::command(const std::string& text, std::string* answer)
{
    const std::string cmd = element(text, "cmd");
    if (cmd.empty())
        return -1;
    static const struct {
        const char* name;
        int dPan, dTilt;
    } moves[] = {{"up", 0, 1},      {"down", 0, -1},     {"left", -1, 0},
                 {"right", 1, 0},   {"left_up", -1, 1},  {"right_up", 1, 1},
                 {"left_down", -1, -1}, {"right_down", 1, -1}};
    for (const auto& m : moves) {
        if (cmd == m.name) {
            // Each direction of 1, 0 or -1 is multiplied by its speed: left_up with panspeed 5 and
            // tiltspeed 2 turns the pan by -5 and the tilt by 2.
            panTilt(m.dPan * speedOf(text, "panspeed"), m.dTilt * speedOf(text, "tiltspeed"));
            m_moving = true;
            return 0;
        }
    }
    static const struct {
        const char* name;
        // A pointer to the member lets one table serve zoom, focus and iris. These commands move
        // by one unit and take no speed.
        int PtzPosition::*field;
        int step, lo, hi;
    } lenses[] = {{"zoomwide", &PtzPosition::zoom, -1, 1, 30},
                  {"zoomtele", &PtzPosition::zoom, 1, 1, 30},
                  {"FocusFarAutoOff", &PtzPosition::focus, 1, 0, 100},
                  {"FocusNearAutoOff", &PtzPosition::focus, -1, 0, 100},
                  {"IrisOpenAutoOff", &PtzPosition::iris, 1, 0, 100},
                  {"IrisCloseAutoOff", &PtzPosition::iris, -1, 0, 100}};
    for (const auto& l : lenses) {
        if (cmd == l.name) {
            m_position.*l.field = clamp(m_position.*l.field + l.step, l.lo, l.hi);
            m_moving = true;
            return 0;
        }
    }

    // Read once for the commands below that need it; empty when the text has no such element.
    const std::string preset = element(text, "preset");
    if (cmd == "stop") {
        m_moving = m_autoPan = false;
    } else if (cmd == "auto") {
        // Takes one step to the right at once; m_autoPan then keeps isMoving true.
        panTilt(speedOf(text, "panspeed"), 0);
        m_autoPan = true;
    } else if (cmd == "GetPresetList" || cmd == "GetWatchGuard") {
        *answer = presetList();
    } else if (cmd == "setpreset") {
        // Checked before storing, because the name later goes into the list unescaped.
        if (!acceptableName(preset))
            return -1;
        if (Preset* p = find(preset)) {
            p->at = m_position; // set again: the preset moves here
        } else {
            // The limit holds for new names only, so an existing preset can still be moved when
            // the list is full.
            if (m_presets.size() >= kMaxPresets)
                return -1;
            m_presets.push_back(Preset{preset, m_position});
        }
    } else if (cmd == "clearpreset") {
        auto it = std::find_if(m_presets.begin(), m_presets.end(),
                               [&](const Preset& p) { return p.name == preset; });
        if (it == m_presets.end())
            return -1;
        m_presets.erase(it);
        // Clearing the preset that the watch position names clears that too, so m_guard is either
        // empty or the name of an existing preset.
        if (m_guard == preset)
            m_guard.clear();
    } else if (cmd == "callpreset") {
        Preset* p = find(preset);
        if (!p)
            return -1;
        // Takes over zoom, focus and iris as well as the direction. The camera arrives at once, so
        // any movement ends.
        m_position = p->at;
        m_moving = m_autoPan = false;
    } else if (cmd == "SetWatchGuard") {
        const std::string guard = element(text, "guard");
        // Only an existing preset can become the watch position; otherwise the old one stays.
        if (!find(guard))
            return -1;
        m_guard = guard;
    } else if (cmd == "CallWatchGuard") {
        Preset* p = m_guard.empty() ? nullptr : find(m_guard);
        if (!p)
            return -1;
        m_position = p->at;
        m_moving = m_autoPan = false;
    } else if (cmd == "DeleteWatchGuard") {
        m_guard.clear();
    } else if (cmd == "GetLocateCfg") {
        *answer = "<GetLocateCfg status=\"0\" time_min=\"10\" time_max=\"600\" time_step=\"10\" "
                  "time_now=\"60\"/>";
    } else if (cmd == "GetLocusList") {
        *answer = "<GetLocusList line_max=\"1\"/>\r\n<line_data line_0=\"1,10,20\"/>";
    } else if (cmd == "GetOrbitList") {
        *answer = "<GetOrbitList time_min=\"1\" time_max=\"60\" track_time_min=\"1\" "
                  "track_time_max=\"60\" tarck_time_step=\"1\" preset_max=\"255\" "
                  "normal_line_max=\"1\" track_line_max=\"0\"/>\r\n"
                  "<normal_line_data line_0=\"1[1:10],[2:10]\"/>";
    }
    // The camera functions of the advanced list need no answer.
    return 0;
}

} // namespace vexanet
