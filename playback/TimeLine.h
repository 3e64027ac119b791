#ifndef TIMELINE_H
#define TIMELINE_H

#include "playback/device/ArchiveRecord.h"

#include <QDateTime>
#include <QWidget>

#include <cstdint>
#include <vector>

// The day's bar under the playback grid: the records of one day in their
// colours and a cursor at the replay time. The window feeds it records,
// the day and the cursor; a seek asks the window to replay a record.
class TimeLine : public QWidget {
    Q_OBJECT
public:
    explicit TimeLine(QWidget* parent = nullptr);
    ~TimeLine() override;

    void setRecords(const std::vector<ArchiveRecordPtr>& records);
    const std::vector<ArchiveRecordPtr>& records() const { return m_records; }
    void clear();
    void setDate(int64_t ms);
    void setCursorTime(int64_t ms) { m_cursorTime = ms; }
    int64_t cursorTime() const { return m_cursorTime; }
    void setCursorColor(uint rgb) { m_cursorColor = rgb; }
    uint cursorColor() const { return m_cursorColor; }

    // recordSelected for the first record that holds t, else recordNotFound.
    void seek(int64_t t);
    ArchiveRecordPtr firstRecord() const;
    ArchiveRecordPtr recordAfter(int index) const;
    ArchiveRecordPtr recordBefore(int index) const;
    int64_t maxEnd() const;
    int indexAt(int64_t t) const;
    int64_t dayStart() const;
    int64_t dayEnd() const;

signals:
    void recordSelected(ArchiveRecordPtr record, int index, int64_t time);
    void recordNotFound();
    void dateChanged(int64_t time);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    double xOf(int64_t t) const;

    uint m_background = 0xF0F0F0;
    uint m_recordColor = 0x0000FF;
    uint m_cursorColor = 0xB62716;
    int64_t m_cursorTime = 0;
    QDateTime m_day;
    std::vector<ArchiveRecordPtr> m_records;
};

#endif // TIMELINE_H
