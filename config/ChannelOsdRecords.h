#ifndef CHANNELOSDRECORDS_H
#define CHANNELOSDRECORDS_H

#include <QMap>

#include <cstring>

// The per-channel OSD records of one screen, keyed by the 0-based channel
// index and owned here. The chooser gets the same pointers, so the copy
// flags it sets land in these records.
template <class Record>
class ChannelOsdRecords {
public:
    // Index 255 names all channels on the wire, so no record goes past it.
    static constexpr int kMaxChannels = 255;

    ChannelOsdRecords() = default;
    ChannelOsdRecords(const ChannelOsdRecords&) = delete;
    ChannelOsdRecords& operator=(const ChannelOsdRecords&) = delete;
    ~ChannelOsdRecords() { qDeleteAll(m_records); }

    // Creates the record of every channel 0 to count - 1 that has none.
    void ensure(int count)
    {
        for (int i = 0; i < bounded(count); ++i) {
            if (!m_records.contains(i)) {
                Record* r = new Record;
                clear(r, i);
                m_records.insert(i, r);
            }
        }
    }

    // Zero-fills the records 0 to count - 1, keeping their index.
    void reset(int count)
    {
        for (int i = 0; i < bounded(count); ++i)
            resetOne(i);
    }
    bool resetOne(int index)
    {
        Record* r = m_records.value(index, nullptr);
        if (!r)
            return false;
        clear(r, index);
        return true;
    }

    Record* find(int index) const { return m_records.value(index, nullptr); }
    const QMap<int, Record*>& map() const { return m_records; }

    static void clear(Record* r, int index)
    {
        std::memset(r, 0, sizeof(Record));
        r->channelId = index;
    }

private:
    static int bounded(int count) { return count < 0 ? 0 : (count > kMaxChannels ? kMaxChannels : count); }

    QMap<int, Record*> m_records;
};

#endif // CHANNELOSDRECORDS_H
