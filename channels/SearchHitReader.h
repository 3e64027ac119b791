#ifndef SEARCHHITREADER_H
#define SEARCHHITREADER_H

struct ChannelRecord;

// One LAN-search hit (reply 3801): an IPCINFO element whose attributes
// describe the camera. The text is outside input; every field is cut to its
// width.
class SearchHitReader {
public:
    enum Result {
        NotAHit,    // no text, no XML, or another root
        NoProtocol, // an IPCINFO without its Protocol attribute
        Hit,        // out holds the camera, zero-filled first
    };
    static Result read(const char* xml, ChannelRecord* out);
};

#endif // SEARCHHITREADER_H
