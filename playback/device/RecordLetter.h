#ifndef RECORDLETTER_H
#define RECORDLETTER_H

#include <cstdint>

struct RecordFilters;

// What a record-type letter of a day answer (3001, 3017) stands for: its
// filter switch, its colours on the time line and the search choice it
// belongs to. "C" is no recording; an unknown letter counts as ordinary.
struct RecordLetter {
    enum Choice { AnyChoice = 0, TimedVideo = 1, IoAlarm = 2, MotionDetection = 3 };

    bool recorded = true;      // false for "C"
    bool RecordFilters::*filter = nullptr;
    uint32_t minuteColour = 0; // in the minute map (3001)
    uint32_t sliceColour = 0;  // in the time slices (3017)
    int choice = AnyChoice;    // the 3001 search choice that shows it

    static RecordLetter of(char letter);
    // Recorded and its switch on.
    bool shownBy(const RecordFilters& filters) const;
    // The minute map also honours the search's record-type choice.
    bool shownBy(const RecordFilters& filters, int searchChoice) const;
};

#endif // RECORDLETTER_H
