/*
 * Builds the text of a PTZ command from an enum value, a table index or a preset. Apart from the
 * constant stop text, each command ends in format(), which fills one template. Enum and index
 * arguments are range-checked before they pick a name from a table; preset texts go through
 * withPreset(), which escapes them first. No state is kept between calls, and a caller has to
 * treat an empty result as nothing to send, as PtzSender does.
 */
#include "ptz/PtzCommands.h"

#include <QtGlobal>

#include <cstdio>

namespace {

// The templates. The blank runs are spelled out by count where a literal
// would be hard to check: 23, 28 and 16 blanks.
#define PTZ_BLANKS_16 "                "
#define PTZ_BLANKS_23 "                       "
#define PTZ_BLANKS_28 "                            "

// The fixed part is 141 bytes; with the longest name (10) and two speeds of 11 characters the text
// reaches 173, so every int speed fits.
const char kPanTiltFormat[] = "<xml>" PTZ_BLANKS_23 "<cmd>%s</cmd>" PTZ_BLANKS_23
                              "<panspeed>%d</panspeed>" PTZ_BLANKS_23
                              "<tiltspeed>%d</tiltspeed>\t\t\t\t\t\t</xml>";
const char kLensFormat[] = "<xml>" PTZ_BLANKS_28 "<cmd>%s</cmd>" PTZ_BLANKS_28 "</xml>";
const char kStopText[] = "<xml><cmd>stop</cmd></xml>";
const char kAdvancedFormat[] = "<xml>" PTZ_BLANKS_16 "<cmd>%s</cmd>" PTZ_BLANKS_16 "</xml>";
const char kQueryFormat[] = "<xml>\n<cmd>%s</cmd>\n</xml>";
const char kSetWatchGuardFormat[] = "<xml>\n<cmd>SetWatchGuard</cmd>\n<guard>%s</guard>\n</xml>";

const char kSetPresetFormat[] = "<xml><cmd>setpreset</cmd>\n\t\t\t<preset>%s</preset>\n"
                                "\t\t\t<flag>1</flag></xml>";
// 10 tabs, 3 blanks and a tab; then 11 tabs.
const char kOverwritePresetFormat[] = "<xml><cmd>setpreset</cmd>\n"
                                      "\t\t\t\t\t\t\t\t\t\t   \t<preset>%s</preset>\n"
                                      "\t\t\t\t\t\t\t\t\t\t\t<flag>1</flag></xml>";
const char kCallPresetFormat[] = "<xml><cmd>callpreset</cmd>\n\t\t\t<preset>%s</preset>\n"
                                 "\t\t\t<flag>1</flag></xml>";
// Differs from kCallPresetFormat only by %d, so preset 7 gives the same bytes as the text "7"; a
// change to one layout belongs in both.
const char kCallPresetNumberFormat[] = "<xml><cmd>callpreset</cmd>\n\t\t\t<preset>%d</preset>\n"
                                       "\t\t\t<flag>1</flag></xml>";
const char kClearPresetFormat[] = "<xml><cmd>clearpreset</cmd>\n\t\t\t<preset>%s</preset>\n"
                                  "\t\t\t<flag>1</flag></xml>";
const char kClearPresetNumberFormat[] = "<xml><cmd>clearpreset</cmd>\n\t\t\t<preset>%d</preset>\n"
                                        "\t\t\t<flag>1</flag></xml>";

// Indexed by PanTilt, so the order must follow the enum: LeftUp is 4 and picks "left_up". A new
// enumerator needs its name here and, if it comes after Auto, a new upper bound in panTilt().
const char* const kPanTiltNames[] = {"up",      "down",     "left",      "right",     "left_up",
                                     "right_up", "left_down", "right_down", "auto"};
const char* const kLensNames[] = {"IrisOpenAutoOff", "IrisCloseAutoOff", "FocusFarAutoOff",
                                  "FocusNearAutoOff", "zoomwide",       "zoomtele"};
const char* const kQueryNames[] = {"GetPresetList", "GetLocusList",   "GetOrbitList",
                                   "GetLocateCfg",  "GetWatchGuard", "CallWatchGuard",
                                   "DeleteWatchGuard"};

// One row of kAdvanced. Its position is the index that advanced() and advancedLabel() take: 14 is
// "Camera reset" with "CamReset", so moving a row changes what an index means. The array size is
// kAdvancedCount: one row too many does not compile, one too few leaves null pointers at the end.
struct Advanced {
    // QT_TRANSLATE_NOOP only marks the text for the translation tools; the source text is stored,
    // and translating it is left to the caller.
    const char* label;
    // Goes into the template without escaping, so it must not hold "<", ">" or "&".
    const char* command;
};
// The labels are the panel's texts (translated in its context); the pairs
// stand as the cameras understand them.
const Advanced kAdvanced[PtzCommands::kAdvancedCount] = {
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Black and white mode"), "BLCOff"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Color mode"), "BLCOn"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Mirror off"), "MirrorOff"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Mirror on"), "MirrorOn"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Image freeze off"), "FreezeOff"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Image freeze on"), "FreezeOn"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Digital zoom off"), "StepsZOff"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Digital zoom on"), "StepsZOn"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Screen off"), "ScreenOff"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Screen on"), "ScreenOn"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Low illumination off"), "Min.SenOff"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Low illumination on"), "Min.SenOn"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Backlight compensation off"), "ILLOff"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Backlight compensation on"), "ILLOn"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Camera reset"), "CamReset"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Self-balancing"), "AWBOn"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Self-balancing manual"), "AWBOff"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "White balance R"), "RWB"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "White balance B"), "BWB"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "White balance M"), "MWB"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "White balance G"), "GWB"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "default setting"), "InitSet"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Control the menu"), "Menu"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Patrol"), "Orbit"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "The tour stop"), "OrbitStop"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Line sweep start point"), "ScanBegin"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Line sweep end point"), "ScanEnd"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Line sweep on"), "ScanOn"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Line sweep off"), "ScanOff"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Turn on automatic tracking"), "TrackOn"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Turn off automatic tracking"), "TrackOff"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Open the mode path"), "PathOn"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Set the mode path"), "PathOff"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Wipers 1 on"), "Wiper1On"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Wipers 1 off"), "Wiper1Off"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Wipers 2 on"), "Wiper2On"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Wipers 2 off"), "Wiper2Off"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Color black and white automatic"), "BLCAuto"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Wide dynamic open"), "WDROn"},
    {QT_TRANSLATE_NOOP("MainviewPTZWidget", "Wide dynamic off"), "WDROff"},
};

// The text, or empty when the formatting failed or would not fit.
template <typename... Args>
QByteArray format(const char* fmt, Args... args)
{
    char buffer[PtzCommands::kTextMax] = {};
    const int n = std::snprintf(buffer, sizeof(buffer), fmt, args...);
    // snprintf() returns the length the whole text needs, without the NUL: 255 is the longest
    // accepted, and from 256 on the buffer holds a cut text. A negative value is a formatting
    // error.
    if (n < 0 || n >= int(sizeof(buffer)))
        return QByteArray();
    return QByteArray(buffer, n);
}

// Takes only templates with a single %s. The preset is an argument and never the format, so a "%"
// in a name is copied as it is.
QByteArray withPreset(const char* fmt, const QByteArray& preset)
{
    // The escaped temporary lives until the end of this full expression, so its pointer is valid
    // while format() reads it. The length check sees the escaped text: 63 times "&" grows to 315
    // bytes, and the command is refused.
    return format(fmt, PtzCommands::escaped(preset).constData());
}

} // namespace

QByteArray PtzCommands::panTilt(PanTilt command, int speed)
{
    // After a cast an enum can carry a value outside its list; unchecked, it would index beyond
    // kPanTiltNames.
    if (command < Up || command > Auto)
        return QByteArray();
    return format(kPanTiltFormat, kPanTiltNames[command], speed, speed);
}

QByteArray PtzCommands::lens(Lens command)
{
    if (command < IrisOpen || command > ZoomTele)
        return QByteArray();
    return format(kLensFormat, kLensNames[command]);
}

QByteArray PtzCommands::stop()
{
    return QByteArray(kStopText);
}

QByteArray PtzCommands::advanced(int index)
{
    if (index < 0 || index >= kAdvancedCount)
        return QByteArray();
    return format(kAdvancedFormat, kAdvanced[index].command);
}

const char* PtzCommands::advancedLabel(int index)
{
    return index >= 0 && index < kAdvancedCount ? kAdvanced[index].label : nullptr;
}

QByteArray PtzCommands::query(Query command)
{
    if (command < GetPresetList || command > DeleteWatchGuard)
        return QByteArray();
    return format(kQueryFormat, kQueryNames[command]);
}

QByteArray PtzCommands::setWatchGuard(const QByteArray& preset)
{
    return withPreset(kSetWatchGuardFormat, preset);
}

QByteArray PtzCommands::setPreset(const QByteArray& preset)
{
    return withPreset(kSetPresetFormat, preset);
}

// Same elements as setPreset() with 19 more whitespace characters, so the escaped preset may take
// 166 bytes here instead of 185.
QByteArray PtzCommands::overwritePreset(const QByteArray& preset)
{
    return withPreset(kOverwritePresetFormat, preset);
}

QByteArray PtzCommands::callPreset(const QByteArray& preset)
{
    return withPreset(kCallPresetFormat, preset);
}

QByteArray PtzCommands::clearPreset(const QByteArray& preset)
{
    return withPreset(kClearPresetFormat, preset);
}

QByteArray PtzCommands::callPreset(int preset)
{
    return format(kCallPresetNumberFormat, preset);
}

QByteArray PtzCommands::clearPreset(int preset)
{
    return format(kClearPresetNumberFormat, preset);
}

QByteArray PtzCommands::escaped(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size());
    // One pass over the input, so the "&" of an entity just added is not escaped again. Quotes
    // stay as they are, since the templates put presets into element content and not into
    // attributes.
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        default: out += c; break;
        }
    }
    return out;
}
