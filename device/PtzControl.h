#ifndef PTZCONTROL_H
#define PTZCONTROL_H

struct DeviceRecord;

// Sends PTZ and other text commands to one camera.
class PtzControl {
public:
    int ptzControlEx(DeviceRecord* dev, const char* text);
    int ptzControl(DeviceRecord* dev, const char* text);
};

#endif // PTZCONTROL_H
