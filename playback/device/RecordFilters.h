#ifndef RECORDFILTERS_H
#define RECORDFILTERS_H

// The record types a playback device shows and replays: eleven switches,
// all on when a device is made.
struct RecordFilters {
    bool ordinary = true;
    bool move = true;
    bool alarm = true;
    bool out_of_bounds = true;
    bool area = true;
    bool vehicle_shape = true;
    bool human_shape = true;
    bool license_plate = true;
    bool human_face = true;
    bool animal = true;
    bool high_parabola = true;

    // The record-type mask of a replay by time (out_of_bounds and area add
    // nothing): every switch on gives 0x17CD.
    int mask() const;
};

#endif // RECORDFILTERS_H
