/*
 * Both calls look the command sender up anew, check their arguments and return what the device
 * layer's method of the same name returns.
 */
#include "ptz/PtzSender.h"

#include "device/DeviceManager.h"
#include "device/PtzControl.h"

#include <QByteArray>

namespace {

PtzControl* sender()
{
    DeviceManager* layer = DeviceManager::instance();
    return layer ? layer->ptzControl() : nullptr;
}

} // namespace

int PtzSender::ptzControlEx(DeviceRecord* dev, const QByteArray& text)
{
    PtzControl* ptz = sender();
    if (!ptz || !dev || text.isEmpty())
        return -1;
    // The pointer is valid only while text lives unchanged.
    return ptz->ptzControlEx(dev, text.constData());
}

int PtzSender::ptzControl(DeviceRecord* dev, const QByteArray& text)
{
    PtzControl* ptz = sender();
    if (!ptz || !dev || text.isEmpty())
        return -1;
    return ptz->ptzControl(dev, text.constData());
}
