/*
 * Carries the device library's statuses and replies over to this object's own thread as queued Qt
 * events and acts on them there. The post functions copy their arguments into an event;
 * customEvent unpacks it, runs the matching handler and forwards a copy with the handler's result
 * to the receiver. The status and reply handlers find the device by login id through VexanetImpl,
 * then update its online state, channels or records and tell Global where a status changed. One
 * stop flag is tested both when posting and on delivery, so an event still queued after stop is
 * dropped unless start has run again.
 */
#include "playback/device/VexanetTask.h"

#include "device/DeviceRecord.h"
#include "playback/device/Global.h"
#include "playback/device/QVexanetEvent.h"
#include "playback/device/RecordReplies.h"
#include "playback/device/VexanetImpl.h"

#include "vexanet.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QLoggingCategory>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

Q_LOGGING_CATEGORY(lcPlaybackTask, "korvana.playback", QtInfoMsg)

namespace {

// Compared with VX_REPLY_CODE(type) in onAUXResponse; kCapabilities is also the command sent to a
// device once its login succeeds.
enum Code {
    kCapabilities = 1020,
    kRecordFiles = 1021,
    kStreamOpened = 1031,
    kDayMinutes = 3001,
    kReplayControl = 3003,
    kDaySlices = 3017,
    kChannelList = 3803,
    kKeepAlive = 8224,
};

// Status 50's count, within what a recorder can have; 0 for no number.
int channelCountOf(const char* text)
{
    if (!text)
        return 0;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    // strtol leaves end at the start when it finds no digits. Trailing text is tolerated: "12abc"
    // counts as 12.
    if (end == text)
        return 0;
    // Clamping happens while the value is still a long, so a negative number gives 0 and an
    // oversized one gives kMaxChannels instead of a wrapped int.
    return int(std::clamp<long>(n, 0, VexanetTask::kMaxChannels));
}

} // namespace

VexanetTask::VexanetTask() = default;
VexanetTask::~VexanetTask() = default;

// The index counts from 0 and the id from 1: index 0 gives "_CH_01", index 11 "_CH_12". Channels
// are both created and looked up by this text, so a change of format must reach every id already
// in use.
std::string VexanetTask::makeChannelId(const std::string& nvrId, int index)
{
    char suffix[24];
    std::snprintf(suffix, sizeof(suffix), "_CH_%02d", index + 1);
    return nvrId + suffix;
}

void VexanetTask::setReceiver(QObject* receiver)
{
    m_receiver = receiver;
}

void VexanetTask::start()
{
    m_stopped = false;
}

void VexanetTask::stop()
{
    m_stopped = true;
}

// Device id and text are copied into byte arrays because the event is handled after the caller has
// returned. postEvent may be called from any thread.
void VexanetTask::post(int type, int code, int loginId, const char* devId, int argument, int extra,
                       const char* text)
{
    if (m_stopped)
        return;
    QVexanetEvent::Fields f;
    f.code = code;
    f.loginId = loginId;
    if (devId)
        f.deviceId = QByteArray(devId);
    f.argument = argument;
    f.extra = extra;
    // Keeps a null text distinguishable from an empty one once both are stored as byte arrays.
    f.hasText = text != nullptr;
    if (text)
        f.text = QByteArray(text);
    // The event must be on the heap: Qt's queue takes ownership and deletes it after delivery.
    QCoreApplication::postEvent(this, new QVexanetEvent(type, std::move(f)));
}

// The status travels in the argument field. The return is 0 even when the bridge is stopped and
// nothing was queued.
int VexanetTask::postStatusEvent(int loginId, int status, const char* text)
{
    post(QVexanetEvent::Status, 0, loginId, nullptr, status, 0, text);
    return 0;
}

int VexanetTask::postAuxResponse(int loginId, int type, const char* text)
{
    post(QVexanetEvent::Reply, 0, loginId, nullptr, type, 0, text);
    return 0;
}

int VexanetTask::postTaskCommand(int code, const char* devId, int a, int b)
{
    post(QVexanetEvent::TaskCommand, code, 0, devId, a, b, nullptr);
    return 0;
}

// Qt deletes the delivered event when this returns, which is why the receiver gets a fresh copy.
// Event types outside the switch are neither handled nor forwarded.
void VexanetTask::customEvent(QEvent* e)
{
    auto* ev = dynamic_cast<QVexanetEvent*>(e);
    if (!ev || m_stopped)
        return;
    const QVexanetEvent::Fields& f = ev->fields();
    int result = 0;
    switch (ev->eventType()) {
    case QVexanetEvent::Status:
        result = onStatusEvent(f.loginId, f.argument, ev->text());
        break;
    case QVexanetEvent::Reply:
        result = onAUXResponse(f.loginId, f.argument, ev->text());
        break;
    case QVexanetEvent::Reserved:
        result = f.extra != 0 ? -1 : 0;
        break;
    case QVexanetEvent::TaskCommand:
        result = onTaskCommand(f.code, ev->deviceId(), f.argument, f.extra);
        break;
    default:
        return;
    }
    // A handler may have stopped the bridge or the window may have gone.
    if (m_receiver && !m_stopped)
        QCoreApplication::postEvent(m_receiver, ev->copyWithResult(result));
}

// Gives the channel its own copy of the recorder's names and connection fields. Block fields not
// listed here keep what create() gave them, so a new field that channels need must be added to
// this list.
PlayerDevicePtr VexanetTask::makeChannel(const PlayerDevicePtr& nvr, int index) const
{
    PlayerDevicePtr ch = PlayerDevice::create();
    ch->kind = nvr->kind;
    ch->name = nvr->name;
    ch->recordName = nvr->recordName;
    const DeviceBlock& from = nvr->block;
    DeviceBlock& to = ch->block;
    copyField(to.serial, from.serial);
    copyField(to.user, from.user);
    copyField(to.password, from.password);
    copyField(to.connection1, from.connection1);
    copyField(to.connection2, from.connection2);
    to.mediaPort = from.mediaPort;
    to.loginPort = from.loginPort;
    to.connectionValue = from.connectionValue;
    copyField(to.address, from.address);
    to.channelMark1 = to.channelMark2 = to.channelMark3 = 1;
    ch->channelIndex = index;
    ch->id = makeChannelId(nvr->id, index);
    return ch;
}

// A text of "4" offers _CH_01 to _CH_04. A smaller count than before removes nothing here.
void VexanetTask::onChannelCount(const PlayerDevicePtr& nvr, const char* text)
{
    const int n = channelCountOf(text);
    for (int i = 0; i < n; ++i)
        nvr->addChannel(makeChannel(nvr, i)); // a channel already there stays
    if (std::shared_ptr<Global> global = Global::instance())
        global->addChannels(nvr);
}

// Each character is one channel's state by position: "101" sets channels 1 and 3 online and
// channel 2 offline. Any other character leaves that channel's state as it was, though the channel
// is still created if missing.
void VexanetTask::onChannelStates(const PlayerDevicePtr& dev, const char* text)
{
    std::shared_ptr<Global> global = Global::instance();
    PlayerDevicePtr nvr = dev;
    if (dev->parentDevice && global)
        nvr = global->findDevice(dev->parentDevice->id.c_str());
    if (!nvr || !global)
        return;
    // The length is capped at kMaxChannels, so a longer text cannot create channels beyond that
    // limit.
    const size_t n = text ? strnlen(text, kMaxChannels) : 0;
    for (size_t i = 0; i < n; ++i) {
        const std::string channelId = makeChannelId(nvr->id, int(i));
        // Looks in Global first, then among the recorder's own channels, and creates one only when
        // both fail, so that an existing object keeps its state.
        PlayerDevicePtr ch = global->findDevice(channelId.c_str());
        if (!ch) {
            // find and end must refer to the same map, hence one local copy for both.
            const std::map<std::string, PlayerDevicePtr> known = nvr->channels();
            auto it = known.find(channelId);
            if (it != known.end()) {
                ch = it->second;
            } else {
                ch = makeChannel(nvr, int(i));
                nvr->addChannel(ch);
            }
        }
        if (text[i] == '1')
            ch->online = true;
        else if (text[i] == '0')
            ch->online = false;
    }
    // Registering and notifying come after the loop, so listeners see all the new states with a
    // single notification.
    global->addChannels(nvr);
    global->notifyDevStatusChange(nvr->id.c_str());
}

bool VexanetTask::loseChannels(PlayerDevice& nvr)
{
    bool changed = false;
    for (const auto& c : nvr.channels()) {
        // The old state has to be read before the next line clears it. The result is true if at
        // least one channel was online.
        changed = changed || c.second->online;
        c.second->online = false;
    }
    return changed;
}

// Returns -1 when the login id no longer belongs to a device, which can happen if it was detached
// while the event was queued.
int VexanetTask::onStatusEvent(int loginId, int status, const char* text)
{
    PlayerDevicePtr dev = VexanetImpl::instance()->findByLoginId(loginId);
    if (!dev)
        return -1;
    qCDebug(lcPlaybackTask, "onStatusEvent devId=%s, ip=%s, code=%d, resp=%s", dev->id.c_str(),
            dev->block.address, status, text ? text : "");
    if (dev->isNvrChannel())
        return 0; // a channel's own login says nothing about the recorder
    std::shared_ptr<Global> global = Global::instance();
    auto changed = [&] {
        if (global)
            global->notifyDevStatusChange(dev->id.c_str());
    };
    switch (status) {
    case VX_STATUS_CONNECTING:
        if (!dev->online) {
            dev->online = true;
            changed();
        }
        break;
    case VX_STATUS_CONNECT_FAILED:
    case VX_STATUS_CONNECT_TIMEOUT:
    case VX_STATUS_LOGIN_ENDED: {
        // The library logs a lost login in again; until the channel states
        // after its return, the channels are as offline as the recorder.
        const bool wasOnline = dev->online;
        dev->online = false;
        // loseChannels must stay on the left: with wasOnline first, short-circuiting would skip it
        // and leave the channels of an online recorder marked online.
        if (loseChannels(*dev) || wasOnline)
            changed();
        break;
    }
    case VX_STATUS_LOGIN_OK:
        dev->loginReported = true;
        if (!dev->online) {
            dev->online = true;
            changed();
        }
        // Sent on every successful login, even if the device was already online and changed() was
        // not called.
        if (global)
            global->notifyDevStatusChange();
        // The answer comes back as a reply event and ends in parseCapability.
        VexanetImpl::instance()->sendXmlCommand(dev, kCapabilities, "");
        break;
    case VX_STATUS_WRONG_PASSWORD:
        // Acts only after an earlier successful login; a wrong password on a first attempt changes
        // no state and notifies nobody.
        if (dev->loginReported && dev->online) {
            loseChannels(*dev);
            dev->online = false;
            changed();
        }
        break;
    case VX_STATUS_REFUSED:
        // Until the next successful login, a wrong-password status is then ignored. The online
        // state is not touched here.
        dev->loginReported = false;
        break;
    case VX_STATUS_CHANNEL_COUNT:
        if (dev->kind == PlayerDevice::Recorder)
            onChannelCount(dev, text);
        break;
    case VX_STATUS_CHANNEL_STATES:
        onChannelStates(dev, text);
        break;
    default:
        break;
    }
    return 0;
}

// The result is what the receiver sees. A -1 is not always a failure: replay end and channel list
// return it after doing their work.
int VexanetTask::onAUXResponse(int loginId, int type, const char* text)
{
    PlayerDevicePtr dev = VexanetImpl::instance()->findByLoginId(loginId);
    if (!dev)
        return -1;
    qCDebug(lcPlaybackTask, "onAUXResponse devId=%s, ip=%s, type=%d", dev->id.c_str(), dev->block.address, type);
    switch (VX_REPLY_CODE(type)) {
    case kCapabilities:
        return parseCapability(loginId, text);
    case kRecordFiles:
        return parseRecordFiles(loginId, text);
    case kStreamOpened:
    case kKeepAlive:
        return 0;
    case kDayMinutes:
        return parseDayRecordMap(loginId, text);
    case VX_REPLY_REPLAY_END:
        // The type packs a code and a result. A replay that ended with a nonzero result is
        // restarted; zero leaves it ended.
        if (VX_REPLY_RESULT(type) != 0)
            dev->restartReplay();
        return -1;
    case kDaySlices:
        return parseTimeSlices(loginId, text);
    case kChannelList:
        if (std::shared_ptr<Global> global = Global::instance())
            global->notifyDevStatusChange(dev->id.c_str());
        return -1;
    case VX_REPLY_REPLAY_OPENED:
    case kReplayControl:
    default:
        return -1;
    }
}

int VexanetTask::parseCapability(int loginId, const char* xml)
{
    PlayerDevicePtr dev = xml ? VexanetImpl::instance()->findByLoginId(loginId) : PlayerDevicePtr();
    QDomDocument doc;
    if (!dev || !doc.setContent(QString::fromLatin1(xml)))
        return -1;
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("RESPONSE_PARAM"))
        return -1;
    // A missing attribute yields an empty string, which replaces any earlier capability text.
    dev->capabilityString = root.attribute(QStringLiteral("SystemConfigString")).toLatin1().toStdString();
    return 0;
}

// Records are added without clearing the old ones, unlike the two day replies below, so several
// replies accumulate. The day comes from the device's queryDayText, and a parse error code is
// passed on unchanged.
int VexanetTask::parseRecordFiles(int loginId, const char* xml)
{
    if (m_stopped || !xml)
        return -1;
    RecordFileQuery reply;
    const int parsed = reply.parseResponse(xml);
    if (parsed != 0)
        return parsed;
    PlayerDevicePtr dev = VexanetImpl::instance()->findByLoginId(loginId);
    if (!dev)
        return -1;
    for (ArchiveRecordPtr& r :
         RecordReplies::fileRecords(reply.results, QString::fromStdString(dev->queryDayText), dev->id))
        dev->addRecord(std::move(r));
    return 0;
}

// The reply arrives on the recorder's login, but the records belong to the channel it names.
int VexanetTask::parseDayRecordMap(int loginId, const char* xml)
{
    if (m_stopped || !xml)
        return -1;
    PlayerDevicePtr nvr = VexanetImpl::instance()->findByLoginId(loginId);
    RecordReplies::DayHead head;
    QString stream;
    std::shared_ptr<Global> global = Global::instance();
    if (!nvr || !global || RecordReplies::readMinuteMap(xml, &head, &stream) != 0)
        return -1;
    // The reply counts channels from 1 and makeChannelId from 0: channelId 3 becomes index 2 and
    // finds "_CH_03".
    PlayerDevicePtr channel = global->findDevice(makeChannelId(nvr->id, head.channelId - 1).c_str());
    if (!channel)
        return -1;
    // Cleared only after the reply has parsed and the channel was found, so a bad reply keeps the
    // old records and a repeated one replaces them instead of doubling them.
    channel->clearRecords();
    for (ArchiveRecordPtr& r : RecordReplies::minuteRecords(head.day, stream, channel->filters,
                                                            channel->searchRecordType, channel->id))
        channel->addRecord(std::move(r));
    return 0;
}

int VexanetTask::parseTimeSlices(int loginId, const char* xml)
{
    if (m_stopped || !xml)
        return -1;
    PlayerDevicePtr dev = VexanetImpl::instance()->findByLoginId(loginId);
    RecordReplies::DayHead head;
    QString slices;
    std::shared_ptr<Global> global = Global::instance();
    if (!dev || !global || RecordReplies::readTimeSlices(xml, &head, &slices) != 0)
        return -1;
    // A direct device holds its own records; for other kinds the channel named in the reply is
    // looked up, with the same shift from 1-based to 0-based.
    PlayerDevicePtr target = dev->kind == PlayerDevice::Direct
                                 ? dev
                                 : global->findDevice(makeChannelId(dev->id, head.channelId - 1).c_str());
    if (!target)
        return -1;
    target->clearRecords();
    for (ArchiveRecordPtr& r : RecordReplies::sliceRecords(head.time, slices, target->filters, target->id))
        target->addRecord(std::move(r));
    return 0;
}

int VexanetTask::parseSliceTimes(QString day, QString slice, int64_t* start, int64_t* duration)
{
    return RecordReplies::parseSliceTimes(day, slice, start, duration);
}

// The local store holds a direct device's recordings on the computer's own
// disks; the search never offers it, and its index format is not ours.
int VexanetTask::scanLocalRecords(const char*)
{
    return 0;
}

// Both numbers are ignored, and the result is 0 whether or not the code is known.
int VexanetTask::onTaskCommand(int code, const char* devId, int, int)
{
    if (m_stopped)
        return 0;
    if (code == kTaskLocalRecords)
        scanLocalRecords(devId);
    return 0;
}
