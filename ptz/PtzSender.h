#ifndef PTZSENDER_H
#define PTZSENDER_H

class QByteArray;
struct DeviceRecord;

// Hands a PTZ text to the device layer's command sender. A text the
// builders refused (empty) and a missing device layer send nothing: -1.
class PtzSender {
public:
    static int ptzControlEx(DeviceRecord* dev, const QByteArray& text);
    static int ptzControl(DeviceRecord* dev, const QByteArray& text);
};

#endif // PTZSENDER_H
