/*
 * Packs the replay's record switches into one bit mask; with just ordinary and alarm on it gives
 * 0x5.
 */
#include "playback/device/RecordFilters.h"

int RecordFilters::mask() const
{
    int m = 0;
    m |= ordinary ? 0x1 : 0;
    m |= alarm ? 0x4 : 0;
    m |= move ? 0x8 : 0;
    m |= license_plate ? 0x40 : 0;
    m |= human_face ? 0x80 : 0;
    m |= human_shape ? 0x100 : 0;
    m |= vehicle_shape ? 0x200 : 0;
    m |= animal ? 0x400 : 0;
    m |= high_parabola ? 0x1000 : 0;
    return m;
}
