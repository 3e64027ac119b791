/*
 * Looks up a record-type letter's switch, colours and search choice, and decides from them whether
 * a record is shown. The switch is kept as a member pointer, so a looked-up letter can be tested
 * against whichever RecordFilters the caller passes.
 */
#include "playback/device/RecordLetter.h"

#include "playback/device/RecordFilters.h"

RecordLetter RecordLetter::of(char letter)
{
    RecordLetter r;
    switch (letter) {
    case 'C':
        // filter stays null here; shownBy tests recorded first and so does not read through it.
        r.recorded = false;
        return r;
    case 'B':
        r = {true, &RecordFilters::move, 0x00FF00, 0x00FF00, MotionDetection};
        break;
    case 'D':
        r = {true, &RecordFilters::alarm, 0xFF0000, 0xFF0000, IoAlarm};
        break;
    case 'H':
        r = {true, &RecordFilters::human_face, 0x008080, 0x008080, IoAlarm};
        break;
    case 'I':
        r = {true, &RecordFilters::license_plate, 0x800000, 0x800000, IoAlarm};
        break;
    case 'E':
    case 'F':
    case 'G':
        r = {true, &RecordFilters::human_shape, 0xFFFF00, 0xFFFF00, AnyChoice};
        break;
    case 'J':
        r = {true, &RecordFilters::vehicle_shape, 0xFF00FF, 0xFF00FF, AnyChoice};
        break;
    case 'K':
        r = {true, &RecordFilters::animal, 0x808000, 0x808000, AnyChoice};
        break;
    case 'M':
        r = {true, &RecordFilters::high_parabola, 0xF08080, 0xF08080, AnyChoice};
        break;
    default: // "A" and every letter not listed
        r = {true, &RecordFilters::ordinary, 0x5451FF, 0x0000FF, TimedVideo};
        break;
    }
    return r;
}

bool RecordLetter::shownBy(const RecordFilters& filters) const
{
    return recorded && filter && filters.*filter;
}

bool RecordLetter::shownBy(const RecordFilters& filters, int searchChoice) const
{
    // AnyChoice on either side matches: with search choice 2, D and E pass, while B, whose choice
    // is 3, does not.
    return shownBy(filters) && (searchChoice == AnyChoice || choice == AnyChoice || choice == searchChoice);
}
