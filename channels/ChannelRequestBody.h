#ifndef CHANNELREQUESTBODY_H
#define CHANNELREQUESTBODY_H

#include <QByteArray>

struct ChannelRecord;
struct DeviceEntry;
struct IpChangeRequest;

// The bodies of the channel window's write requests: attribute lines ended
// by a line feed alone, blocks one after another, at most kLimit bytes with
// the terminating zero. Values are XML-escaped, so that nothing typed can
// add or change an attribute; plain values come out as they are. A body
// that would not fit is refused whole.
class ChannelRequestBody {
public:
    static constexpr int kLimit = 51200;

    // The add request (3804), one block per entry.
    static bool add(const DeviceEntry* entries, int count, QByteArray* out);
    // The delete of one channel (3805) and of several (3811), by 0-based row.
    static bool deleteOne(int channelId, QByteArray* out);
    static bool deleteSeveral(const int* channelIds, int count, QByteArray* out);
    // The batch address change (3810), one block per request.
    static bool batchModify(const IpChangeRequest* requests, int count, QByteArray* out);
    // The single address change (3809): the device as found, with the new
    // address, login, netmask and gateway given.
    static bool modifyOne(const ChannelRecord& device, const QByteArray& newAddress,
                          const QByteArray& username, const QByteArray& password,
                          const QByteArray& netmask, const QByteArray& gateway, QByteArray* out);

    // A body for the debug log: every Password value emptied.
    static QByteArray withoutPasswords(const QByteArray& body);

private:
    void raw(const QByteArray& text);
    void attribute(const char* name, const QByteArray& value);
    void attribute(const char* name, int value);
    // The protocol's attribute line: "VXP" for 0, else "ONVIF".
    void protocol(unsigned protocol);
    void blockStart() { raw("<ChannelInfo\n"); }
    void blockEnd() { raw("/>\n"); }
    bool done(QByteArray* out) const;

    QByteArray m_text;
    bool m_overflow = false;
};

#endif // CHANNELREQUESTBODY_H
