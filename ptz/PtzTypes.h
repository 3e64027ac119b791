#ifndef PTZTYPES_H
#define PTZTYPES_H

#include <QVector>

#include <cstdint>

// One preset as the camera lists it: a number or a name, NUL-terminated.
struct PTZPRESET {
    static constexpr int kEntryMax = 63;
    char entry[kEntryMax + 1];
};
using VEC_PTZPRESET = QVector<PTZPRESET>;

// A cruise or tracking-cruise point (line number, preset number, time), or
// the three values of a locus line in the order the camera sends them.
struct PTZLINE {
    int32_t line = 0;
    int32_t preset = 0;
    int32_t time = 0;
};

struct PTZORBITCFG {
    int32_t time_min = 0;
    int32_t time_max = 0;
    int32_t track_time_min = 0;
    int32_t track_time_max = 0;
    int32_t tarck_time_step = 0;
    int32_t preset_max = 0;
    int32_t normal_line_max = 0;
    int32_t track_line_max = 0;
};

struct PTZLOCATECFG {
    int32_t status = 0;
    int32_t time_min = 0;
    int32_t time_max = 0;
    int32_t time_step = 0;
    int32_t time_now = 0;
};

#endif // PTZTYPES_H
