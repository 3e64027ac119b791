#ifndef PTZREPLYREADER_H
#define PTZREPLYREADER_H

#include "ptz/PtzTypes.h"

#include <QByteArray>

// Readers of the camera's answers to the PTZ list queries (the texts of
// status 21). Every text is outside input: a text that fits no form leaves
// the results empty or zero, never more than the text holds.
class PtzReplyReader {
public:
    enum Kind { Locate, Locus, Orbit, PresetList };

    // Told apart by content, in this order.
    static Kind kindOf(const QByteArray& text);

    // The five attributes of a GetLocateCfg root; zeros for anything else.
    static PTZLOCATECFG readLocate(const QByteArray& text);
    // GetLocusList's line_max and one line per accepted line_data value.
    static void readLocus(const QByteArray& text, int32_t* lineMax, QVector<PTZLINE>* lines);
    // GetOrbitList's settings and the points of the cruise and
    // tracking-cruise lines.
    static void readOrbit(const QByteArray& text, PTZORBITCFG* cfg, QVector<PTZLINE>* cruise,
                          QVector<PTZLINE>* track);

    // The watch position of a preset-list text: false when it holds none.
    static bool readGuard(const QByteArray& text, int* preset);
    // The entries of a preset-list text, each cut to the record's size
    // without splitting a character. 0, -3 without a line feed, -2 when the
    // body has no "^"; the list is only written on success.
    static int readPresetList(const QByteArray& text, VEC_PTZPRESET* list);
};

#endif // PTZREPLYREADER_H
