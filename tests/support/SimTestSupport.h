// Helpers of the tests that run against the simulated recorder.
#ifndef SIMTESTSUPPORT_H
#define SIMTESTSUPPORT_H

#include "device/DeviceManager.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRegistry.h"
#include "vexanet_sim.h"

#include <QColor>
#include <QString>
#include <QtGlobal>

// The record of a key in the device layer's registry, or null.
inline DeviceRecord* findRecord(const QString& key)
{
    DeviceRecord* rec = nullptr;
    if (DeviceManager* layer = DeviceManager::instance())
        layer->registry()->findDevice(key, &rec);
    return rec;
}

// A channel's patch as the tiles' shader shows it: luma lowered by 0.063 and
// not stretched, so darker than the camera's own colour.
inline QColor shownPatchColour(int channelNo, int stream)
{
    int y, u, v;
    vxsim_patch_yuv(channelNo, stream, &y, &u, &v);
    const double yy = y / 255.0 - 0.063;
    const double uu = u / 255.0 - 0.5;
    const double vv = v / 255.0 - 0.5;
    auto part = [](double x) { return int(qBound(0.0, x, 1.0) * 255.0 + 0.5); };
    return QColor(part(yy + 1.13983 * vv), part(yy - 0.39465 * uu - 0.58060 * vv),
                  part(yy + 2.03211 * uu));
}

#endif
