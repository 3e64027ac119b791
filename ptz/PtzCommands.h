#ifndef PTZCOMMANDS_H
#define PTZCOMMANDS_H

#include <QByteArray>

// The camera's command texts. Each family has a fixed template whose runs
// of blanks, tabs and line feeds are part of what the camera expects, so
// they are kept byte for byte. A text is built into a zeroed buffer of
// kTextMax bytes; one that would not fit is refused (an empty result), never
// cut. Preset texts are escaped, so that no name can change the structure
// of the text it goes into.
class PtzCommands {
public:
    static constexpr int kTextMax = 256;

    enum PanTilt { Up, Down, Left, Right, LeftUp, RightUp, LeftDown, RightDown, Auto };
    enum Lens { IrisOpen, IrisClose, FocusFar, FocusNear, ZoomWide, ZoomTele };
    enum Query {
        GetPresetList,
        GetLocusList,
        GetOrbitList,
        GetLocateCfg,
        GetWatchGuard,
        CallWatchGuard,
        DeleteWatchGuard
    };
    static constexpr int kAdvancedCount = 40;

    // Pan and tilt at speed (the same value for both).
    static QByteArray panTilt(PanTilt command, int speed);
    static QByteArray lens(Lens command);
    // Ends every movement and automatic panning.
    static QByteArray stop();
    // Advanced camera function 0..kAdvancedCount-1; empty for other indexes.
    static QByteArray advanced(int index);
    // The list label of an advanced function (source text of the PTZ
    // panel's translation), null for other indexes.
    static const char* advancedLabel(int index);
    static QByteArray query(Query command);
    static QByteArray setWatchGuard(const QByteArray& preset);

    // Presets by the text the camera lists them with.
    static QByteArray setPreset(const QByteArray& preset);
    // The same command in the layout used after the user agreed to
    // overwrite a listed preset.
    static QByteArray overwritePreset(const QByteArray& preset);
    static QByteArray callPreset(const QByteArray& preset);
    static QByteArray clearPreset(const QByteArray& preset);
    // Presets by number.
    static QByteArray callPreset(int preset);
    static QByteArray clearPreset(int preset);

    // "<", ">" and "&" as entities.
    static QByteArray escaped(const QByteArray& text);
};

#endif // PTZCOMMANDS_H
