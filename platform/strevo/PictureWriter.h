// Turns a delivered picture into RGB or into a JPEG, BMP or raw file.
#ifndef STREVO_PICTUREWRITER_H
#define STREVO_PICTUREWRITER_H

#include <cstdint>
#include <ctime>
#include <string>

namespace strevo {

class PictureWriter {
public:
    // picture: as delivered (block and planes). rgb: width * height * 3
    // bytes, R G B per pixel, rows top down. SV_OK or SV_ERR_ARG.
    static int toRgb24(const uint8_t* picture, int width, int height, uint8_t* rgb);
    // Writes the picture (size bytes) in the SV_CAPTURE_* format to path, or
    // into the folder path names (ending in '/' or existing). An existing
    // file is never replaced: the next free name with _1, _2, ... before
    // the extension is written instead. A write that fails leaves no file.
    static int write(const uint8_t* picture, size_t size, int width, int height, const char* path,
                     int format);
    // The name a capture wants, split before its extension: path itself, or
    // a name made of the time ("yyyyMMddHHmmss_zzz" and the format's
    // extension) inside the folder.
    struct Target {
        std::string stem;
        std::string extension;
    };
    static Target targetPath(const std::string& path, int format, const timespec& now);
};

} // namespace strevo

#endif
