// The PTZ side of one simulated camera: where it points, its presets and
// its watch position, driven by the PTZ texts. No lock of its own: the
// recorder calls it under its lock.
#ifndef VEXANET_CAMERAPTZ_H
#define VEXANET_CAMERAPTZ_H

#include <string>
#include <vector>

namespace vexanet {

struct PtzPosition {
    int pan = 0;   // degrees, 0..359
    int tilt = 0;  // degrees, -90..90
    int zoom = 1;  // 1..30
    int focus = 50; // 0..100
    int iris = 50;  // 0..100
};

class CameraPtz {
public:
    CameraPtz();

    // A PTZ text without its channel element. Read leniently: blanks, tabs
    // and line feeds around values, entities in them and a missing root are
    // taken as a camera would. answer receives the status-21 text when the
    // command asks for one. 0 accepted, -1 refused or not understood.
    int command(const std::string& text, std::string* answer);

    const PtzPosition& position() const { return m_position; }
    bool isMoving() const { return m_moving || m_autoPan; }

    static const size_t kMaxPresets = 255;
    static const size_t kMaxPresetBytes = 63;

private:
    struct Preset {
        std::string name;
        PtzPosition at;
    };

    // Movements take one step at once and keep moving until stopped; the
    // simulation has no clock, so a held button counts as one step.
    void panTilt(int dPan, int dTilt);
    Preset* find(const std::string& name);
    std::string presetList() const;

    PtzPosition m_position;
    bool m_moving = false;
    bool m_autoPan = false;
    std::vector<Preset> m_presets;
    std::string m_guard;
};

} // namespace vexanet

#endif
