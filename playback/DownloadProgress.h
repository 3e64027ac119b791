#pragma once

#include <QString>

#include <cstdint>

// Status 55 of a download: <RESPONSE_PARAM DownloadPos="NN" Timestamp="ms after local midnight"/>.
struct DownloadProgress {
    QString position;       // the text as sent: "100" ends the download
    bool hasStamp = false;  // a Timestamp attribute is there
    bool stampValid = false; // and reads as a number
    qint64 stamp = 0;

    // False for a text that is not such an element.
    static bool read(const char* xml, DownloadProgress* out);
};
