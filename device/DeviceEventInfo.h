#ifndef DEVICEEVENTINFO_H
#define DEVICEEVENTINFO_H

class QObject;

// Payload of a status event (1006). data: a heap copy of the status text,
// or of the 168-byte block for status 23, or null. Freed by the handler.
struct STATUS_EVENT_INFO {
    int loginHandle;
    int status;
    void* data;
    QObject* receiver;
};

// Payload of a reply event (1010). text: heap copy (new[]) of the reply body
// or null. Freed by the handler.
struct AUX_RESPONSE_INFO {
    int loginHandle;
    int type; // command code in bits 0-23, signed result in bits 24-31
    char* text;
    QObject* receiver;
};

inline int replyCode(int type) { return type & 0xFFFFFF; }
inline int replyResult(int type) { return type >> 24; }

void freeStatusInfo(STATUS_EVENT_INFO* info);
void freeReplyInfo(AUX_RESPONSE_INFO* info);

#endif // DEVICEEVENTINFO_H
