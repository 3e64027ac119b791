#ifndef IPCHANGEREQUEST_H
#define IPCHANGEREQUEST_H

#include "channels/ChannelRecord.h"

// One camera's address change: the camera's data with its current address
// in device.ipAddress (device.addState is not used), and the address it is
// to take. For an edit of the login alone both addresses are the same.
struct IpChangeRequest {
    ChannelRecord device;
    char newAddress[32];

    static IpChangeRequest zeroed()
    {
        IpChangeRequest r;
        std::memset(&r, 0, sizeof(r));
        return r;
    }
};

#endif // IPCHANGEREQUEST_H
