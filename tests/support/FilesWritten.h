// The files the device library still writes after their recordings ended.
#ifndef FILESWRITTEN_H
#define FILESWRITTEN_H

#include "vexanet.h"

#include <chrono>
#include <thread>

// Until the library writes no file any more (VX_GetWritingFileCount).
inline bool waitFilesWritten(int ms = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (VX_GetWritingFileCount() > 0) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

#endif // FILESWRITTEN_H
