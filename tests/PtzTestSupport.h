// What the PTZ tests share: the texts that went out, and device records.
#ifndef PTZTESTSUPPORT_H
#define PTZTESTSUPPORT_H

#include "device/DeviceRecord.h"
#include "device/PtzControl.h"
#include "ptz/PtzTypes.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <cstring>

// Catches every PTZ text the device layer would send; answers with result
// (0 accepted) and optionally hands the text on to the library as well.
class SentTexts {
public:
    explicit SentTexts(std::function<int(int, const char*)> passOn = nullptr)
    {
        PtzControl::setSender([this, passOn](int handle, const char* command) {
            handles.append(handle);
            texts.append(QByteArray(command));
            return passOn ? passOn(handle, command) : result;
        });
    }
    ~SentTexts() { PtzControl::setSender(nullptr); }
    SentTexts(const SentTexts&) = delete;
    SentTexts& operator=(const SentTexts&) = delete;

    // The texts without their channel element.
    QList<QByteArray> commands() const
    {
        QList<QByteArray> out;
        for (const QByteArray& t : texts) {
            const int nl = t.startsWith("<channelid>") ? t.indexOf('\n') : -1;
            out.append(nl >= 0 ? t.mid(nl + 1) : t);
        }
        return out;
    }
    void clear()
    {
        handles.clear();
        texts.clear();
    }

    QList<int> handles;
    QList<QByteArray> texts;
    int result = 0;
};

inline VEC_PTZPRESET presetList(const QStringList& names)
{
    VEC_PTZPRESET out;
    for (const QString& n : names) {
        PTZPRESET p;
        std::memset(&p, 0, sizeof(p));
        copyField(p.entry, n.toUtf8().constData());
        out.append(p);
    }
    return out;
}

inline QByteArray presetCommand(const char* cmd, const QByteArray& preset)
{
    return QByteArray("<xml><cmd>") + cmd + "</cmd>\n\t\t\t<preset>" + preset
           + "</preset>\n\t\t\t<flag>1</flag></xml>";
}

// A recorder channel (kind 1) on login handle 5.
inline void makeChannel(DeviceRecord* rec, int channel, int protocol = 0)
{
    rec->kind = 1;
    copyField(rec->address, "192.168.1.88");
    rec->channelNumber = channel;
    rec->loginHandle = 5;
    rec->accessProtocol = protocol;
}

#endif // PTZTESTSUPPORT_H
