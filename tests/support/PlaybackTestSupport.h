// Stand-ins for the playback window and its cells: a receiver that keeps
// the signals and the re-posted playback events, and a renderer that
// counts the pictures it is handed.
#ifndef PLAYBACKTESTSUPPORT_H
#define PLAYBACKTESTSUPPORT_H

#include "playback/device/PlaybackReceiver.h"
#include "playback/device/PlaybackRenderer.h"
#include "playback/device/PlayerDevice.h"
#include "playback/device/QVexanetEvent.h"
#include "tests/CountingSink.h"

#include "common/AppSettings.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QThread>

#include <atomic>

class FakeWindow : public QObject, public PlaybackReceiver {
public:
    struct Posted {
        int type;
        QVexanetEvent::Fields fields;
        bool hadText;
        bool hadDeviceId;
    };

    QList<Posted> events;
    QStringList signalLog; // "data", "data(old,new)", "status", "status(id)", "release(id)"
    QList<std::pair<PlayerDevicePtr, PlayerDevicePtr>> updates;
    // What the old object's name was when its update was announced.
    QList<std::string> namesAtUpdate;
    int offThread = 0;

    QObject* eventTarget() override { return this; }
    void emitDevDataChange() override { signalLog << "data"; }
    void emitDevDataChange(PlayerDevicePtr oldDev, PlayerDevicePtr dev) override
    {
        signalLog << "data(old,new)";
        updates.append({oldDev, dev});
        namesAtUpdate.append(oldDev ? oldDev->name : std::string());
    }
    void emitDevStatusChange() override { signalLog << "status"; }
    void emitDevStatusChange(const char* id) override { signalLog << QStringLiteral("status(%1)").arg(id); }
    void releaseDevice(PlayerDevicePtr dev) override
    {
        signalLog << QStringLiteral("release(%1)").arg(QString::fromStdString(dev->id));
    }

    const Posted* last(int type) const
    {
        for (int i = events.size() - 1; i >= 0; --i)
            if (events[i].type == type)
                return &events[i];
        return nullptr;
    }
    int count(int type, int argument) const
    {
        int n = 0;
        for (const Posted& p : events)
            n += p.type == type && p.fields.argument == argument;
        return n;
    }

protected:
    void customEvent(QEvent* e) override
    {
        if (QThread::currentThread() != thread())
            ++offThread;
        auto* ev = dynamic_cast<QVexanetEvent*>(e);
        if (ev)
            events.append({ev->eventType(), ev->fields(), ev->text() != nullptr, ev->deviceId() != nullptr});
    }
};

// A cell: counts the pictures as the live side's sink does, and keeps the
// states the device layer sets.
class CountingRenderer : public CountingSink, public PlaybackRenderer {
public:
    void inputFrame(const unsigned char* data, int len, int width, int height) override
    {
        CountingSink::inputFrame(data, len, width, height);
    }
    void setStopped(bool on) override { stopped = on; }
    void setPaused(bool on) override { paused = on; }
    void setFrameWatch(bool on) override { frameWatch = on; }
    bool capture(const char*) override
    {
        ++captures;
        return true;
    }

    std::atomic<bool> stopped{true};
    std::atomic<bool> paused{false};
    std::atomic<bool> frameWatch{true};
    int captures = 0;
};

// Settings whose local folders (and so the playback side's) lie in dir.
inline bool useLocalFoldersIn(const QTemporaryDir& dir)
{
    QFile ini(dir.filePath(QStringLiteral("coravel.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    ini.write("[local]\ndefaultFolder=" + dir.path().toUtf8() + "/local/\n");
    ini.close();
    AppSettings::setFile(ini.fileName());
    return true;
}

#endif // PLAYBACKTESTSUPPORT_H
