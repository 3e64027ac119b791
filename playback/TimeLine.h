#ifndef TIMELINE_H
#define TIMELINE_H

#include "playback/device/ArchiveRecord.h"

#include <QDateTime>
#include <QWidget>

#include <cstdint>
#include <vector>

class QPainter;

// The day's bar under the playback grid: the records of one day in their
// colours, a cursor at the replay time and a scale whose density follows
// the zoom. The wheel zooms around the pointer; a click on a record asks
// the window to replay it from the clicked time.
class TimeLine : public QWidget {
    Q_OBJECT
public:
    // Tick and label spacing of the scale at one zoom.
    struct TimeScale {
        int ticksPerHour;
        int tallPeriod;
        int middlePeriod;
        int shortPeriod;
        int labelPeriod;
        int labelStepMinutes;
    };
    static constexpr float kMaxZoom = 240.0f;

    explicit TimeLine(QWidget* parent = nullptr);
    ~TimeLine() override;

    void setRecords(const std::vector<ArchiveRecordPtr>& records);
    const std::vector<ArchiveRecordPtr>& records() const { return m_records; }
    void clear();
    void setDate(int64_t ms);
    // Repaints only when the cursor lands on another pixel column (or
    // enters or leaves the view): the window sets it at every tick.
    void setCursorTime(int64_t ms);
    int64_t cursorTime() const { return m_cursorTime; }
    void setCursorColor(uint rgb);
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

    float zoom() const { return m_zoom; }
    int offset() const { return m_offset; }
    int contentWidth() const { return m_contentWidth; }
    // The scale row for a zoom; x of a time and the time at an x.
    static TimeScale scaleFor(float zoom);
    double xOf(int64_t t) const;
    int64_t timeAt(double x) const;
    // One wheel step around the last wheel x.
    void zoomStep(bool zoomIn);

    // A tick or label of the scale as the paint draws it, for its checks.
    struct Tick {
        int x;
        int height;
        QString label; // empty when the tick has none
    };
    std::vector<Tick> scaleTicks() const;

signals:
    void recordSelected(ArchiveRecordPtr record, int index, int64_t time);
    void recordNotFound();
    void dateChanged(int64_t time);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void paintRecords(QPainter& p);
    void paintCursor(QPainter& p, bool whole);
    void paintScale(QPainter& p);
    double x0() const;
    double x1() const;
    // The column the cursor is drawn at, kNoCursor when it is not drawn.
    int cursorColumn() const;
    static constexpr int kNoCursor = -1;
    static constexpr int kUnknownCursor = -2; // a paint of part of the widget

    int m_width = 0;
    int m_height = 0;
    int m_offset = 0;
    int m_contentWidth = 0;
    uint m_background = 0xF0F0F0;
    uint m_recordColor = 0x0000FF;
    uint m_cursorColor = 0xB62716;
    int64_t m_cursorTime = 0;
    int m_paintedCursor = kNoCursor; // the column of the last paint
    float m_zoom = 1.0f;
    float m_unit = 1.0f;
    int m_lastWheelX = 0;
    int m_wheelRest = 0; // wheel delta not yet turned into a step
    QDateTime m_day;
    std::vector<ArchiveRecordPtr> m_records;
};

#endif // TIMELINE_H
