/*
 * Draws one day as a horizontal bar and turns clicks and wheel turns on it into record choices and
 * zoom. Time and pixels meet in xOf and timeAt, which both rest on m_offset and m_contentWidth,
 * the position and width of the whole day in widget pixels. zoomStep and resizeEvent change these
 * two together with m_zoom and have to keep the day covering the widget. Painting reads this state
 * and stores just the cursor's column, which setCursorTime compares to spare repaints. A click or
 * a seek ends in a signal; the bar replays nothing itself.
 */
#include "playback/TimeLine.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr double kMargin = 16.0;
constexpr int kWheelNotch = 120;
constexpr int kEdge = 20;
constexpr int kEdgeShift = 16;
constexpr int kTallTick = 12;
constexpr int kMiddleTick = 9;
constexpr int kShortTick = 6;
constexpr double kLabelBaseline = 24.0;

// Rows by how far the zoom is along 1..240, in percent: lower bound included.
struct ScaleRow {
    // Upper bound in percent, itself excluded; the lower bound is the previous row's value, so the
    // rows must stay in ascending order.
    double below;
    TimeLine::TimeScale scale;
};
// In each row labelPeriod * 60 / ticksPerHour has to equal labelStepMinutes, or the labels drift
// away from their ticks: 6 ticks at 12 an hour are 30 minutes.
const ScaleRow kRows[] = {
    {0.5, {1, 2, 0, -1, 4, 240}},  {1.5, {2, 4, 2, 0, 4, 120}},  {4.0, {6, 6, 3, 0, 6, 60}},
    {8.0, {12, 6, 3, 0, 6, 30}},   {30.0, {60, 10, 5, 0, 10, 10}}, {75.0, {120, 10, 2, 0, 10, 5}},
};
const TimeLine::TimeScale kLastRow = {360, 6, 3, 0, 6, 1};

bool divides(int period, int i)
{
    // A period of 0 matches every tick. The coarsest row uses this for its middle period, so its
    // odd ticks are all middle-sized and none is short.
    return period <= 0 || i % period == 0;
}

} // namespace

TimeLine::TimeLine(QWidget* parent) : QWidget(parent), m_day(QDateTime::currentDateTime())
{
    m_width = width();
    m_height = height();
    m_contentWidth = m_width;
}

TimeLine::~TimeLine() = default;

void TimeLine::setRecords(const std::vector<ArchiveRecordPtr>& records)
{
    m_records = records;
    // The cursor jumps to the first record's start; with an empty list it stays where it was.
    if (!m_records.empty() && m_records.front())
        m_cursorTime = m_records.front()->startTime();
    update();
}

void TimeLine::clear()
{
    m_records.clear();
    m_cursorTime = 0;
    update();
}

void TimeLine::setDate(int64_t ms)
{
    const QDate before = m_day.date();
    m_day = QDateTime::fromMSecsSinceEpoch(ms);
    if (m_day.date() != before)
        update();
}

void TimeLine::setCursorTime(int64_t ms)
{
    m_cursorTime = ms;
    if (cursorColumn() != m_paintedCursor)
        update();
}

void TimeLine::setCursorColor(uint rgb)
{
    if (rgb == m_cursorColor)
        return;
    m_cursorColor = rgb;
    update();
}

void TimeLine::seek(int64_t t)
{
    const int index = indexAt(t);
    if (index < 0) {
        emit recordNotFound();
        return;
    }
    emit recordSelected(m_records[size_t(index)], index, t);
}

ArchiveRecordPtr TimeLine::firstRecord() const
{
    return m_records.empty() ? ArchiveRecordPtr() : m_records.front();
}

ArchiveRecordPtr TimeLine::recordAfter(int index) const
{
    // -1 is a valid index here and gives the first record. The check comes before the cast, so
    // index + 1 is never negative when it becomes a size_t.
    if (index < -1 || size_t(index + 1) >= m_records.size())
        return ArchiveRecordPtr();
    return m_records[size_t(index + 1)];
}

ArchiveRecordPtr TimeLine::recordBefore(int index) const
{
    // An index equal to the size is accepted and gives the last record.
    if (index <= 0 || size_t(index) > m_records.size())
        return ArchiveRecordPtr();
    return m_records[size_t(index - 1)];
}

int64_t TimeLine::maxEnd() const
{
    // Compares all ends, since a long early record can end after a later one. Without records the
    // result is 0.
    int64_t end = 0;
    for (const ArchiveRecordPtr& r : m_records)
        if (r)
            end = std::max(end, r->startTime() + r->duration());
    return end;
}

int TimeLine::indexAt(int64_t t) const
{
    // The first match wins where records overlap. A record's end is excluded, so a time on the
    // border of two adjoining records belongs to the one that starts there.
    for (size_t i = 0; i < m_records.size(); ++i)
        if (m_records[i] && m_records[i]->contains(t))
            return int(i);
    return -1;
}

int64_t TimeLine::dayStart() const
{
    return QDateTime(m_day.date(), QTime(0, 0)).toMSecsSinceEpoch();
}

int64_t TimeLine::dayEnd() const
{
    return QDateTime(m_day.date(), QTime(23, 59, 59, 999)).toMSecsSinceEpoch();
}

double TimeLine::x0() const
{
    return double(float(m_offset) + float(kMargin) * m_unit);
}

double TimeLine::x1() const
{
    return double(float(m_offset + m_contentWidth) - float(kMargin) * m_unit);
}

double TimeLine::xOf(int64_t t) const
{
    // Linear between the two margins. At zoom 1 and a width of 896 the day takes 864 pixels, about
    // 100 seconds each, so noon lands at 16 + 432 = 448.
    const double span = double(dayEnd() - dayStart());
    return x0() + double(t - dayStart()) / span * (x1() - x0());
}

int64_t TimeLine::timeAt(double x) const
{
    const double span = double(dayEnd() - dayStart());
    // The inverse of xOf, not clamped: an x in the left margin gives a time on the day before,
    // which can still hit a record that runs over midnight.
    return dayStart() + int64_t((x - x0()) / (x1() - x0()) * span);
}

TimeLine::TimeScale TimeLine::scaleFor(float zoom)
{
    // Zoom 1 is 0 percent and 240 is 100. Zoom 10 gives 3.77, which picks the row below 4.0 with 6
    // ticks an hour. A zoom under 1 would match no row and fall through to the finest scale.
    const double p = (double(zoom) - 1.0) / 239.0 * 100.0;
    double low = 0.0;
    for (const ScaleRow& row : kRows) {
        if (p >= low && p < row.below)
            return row.scale;
        low = row.below;
    }
    return kLastRow;
}

void TimeLine::zoomStep(bool zoomIn)
{
    const double w = double(m_width);
    const double x = double(float(m_lastWheelX));
    const double a = (zoomIn ? 1.0 : -1.0) * w * 0.125;
    if ((a > 0 && m_zoom < kMaxZoom) || (a < 0 && m_zoom > 1.0f)) {
        // The step grows with the zoom: a factor of 1.125 when zooming in from 1, but 0.375 when
        // zooming out from 240.
        double r = ((double(m_zoom) - 1.0) * 4.0 / 239.0 + 1.0) * (a / w) + 1.0;
        const float zoom = float(double(m_zoom) * r);
        m_zoom = zoom;
        if (zoom > kMaxZoom) {
            m_zoom = kMaxZoom;
            // r is corrected to the ratio really applied, so that content width and offset follow
            // the clamped zoom.
            r = r * double(kMaxZoom) / double(zoom);
        } else if (zoom < 1.0f) {
            m_zoom = 1.0f;
            r = r / double(zoom);
        }
        m_contentWidth = int(double(m_contentWidth) * r);
        // Keeps the moment under the pointer in place: with x 400, offset 0 and r 1.125 the offset
        // becomes -50.
        m_offset = int(x - (x - double(m_offset)) * r);
        // Near an edge the content moves a little further, bringing time from beyond that edge
        // into view.
        if (x <= kEdge)
            m_offset += kEdgeShift;
        else if (x >= w - kEdge)
            m_offset -= kEdgeShift;
        // These two limits leave no gap on either side of the day.
        if (m_offset > 0)
            m_offset = 0;
        if (m_offset + m_contentWidth < m_width)
            m_offset = m_width - m_contentWidth;
    }
    // The width is cut to whole pixels at each step, so at zoom 1 it is set afresh to fit exactly.
    // The clamp assigns 1.0f itself, which makes the equality test reliable.
    if (m_zoom == 1.0f) {
        m_offset = 0;
        m_contentWidth = m_width;
    }
}

std::vector<TimeLine::Tick> TimeLine::scaleTicks() const
{
    std::vector<Tick> ticks;
    const TimeScale s = scaleFor(m_zoom);
    const double pixelsPerHour = (double(m_contentWidth) - 32.0 * double(m_unit)) / 24.0;
    const double step = pixelsPerHour / s.ticksPerHour;
    const int end = int(double(float(m_offset + m_contentWidth) - float(kMargin) * m_unit) + 0.001);
    QTime label(0, 0);
    double x = x0();
    // Counts from midnight even when scrolled, as the periods and the label time depend on i;
    // ticks out of view are just not stored.
    for (int i = 0; int(x) <= end; ++i) {
        int h = kShortTick;
        if (i == 0 || divides(s.tallPeriod, i))
            h = kTallTick;
        else if (divides(s.middlePeriod, i))
            h = kMiddleTick;
        const bool drawn = x >= 0 && x <= double(m_width);
        const bool labelled = i % s.labelPeriod == 0;
        if (drawn) {
            Tick t{int(x), h, QString()};
            if (labelled)
                t.label = x + step > double(end - 16) ? QStringLiteral("24:00") : label.toString(QStringLiteral("HH:mm"));
            ticks.push_back(t);
        }
        if (labelled)
            label = label.addSecs(s.labelStepMinutes * 60);
        x += step;
    }
    return ticks;
}

void TimeLine::mousePressEvent(QMouseEvent* e)
{
    setFocus(Qt::OtherFocusReason);
    if (e->button() != Qt::LeftButton)
        return;
    const int64_t t = timeAt(double(e->x()));
    const int index = indexAt(t);
    if (index < 0)
        return; // between records: nothing to replay
    emit recordSelected(m_records[size_t(index)], index, t);
}

// Left empty, this accepts the move, whereas QWidget's own handler would pass it on to the parent.
void TimeLine::mouseMoveEvent(QMouseEvent*) {}

// One step per whole notch of either sign: small touchpad deltas add up
// rather than each zooming out.
void TimeLine::wheelEvent(QWheelEvent* e)
{
    m_lastWheelX = int(e->position().x());
    m_wheelRest += e->angleDelta().y();
    bool changed = false;
    // Deltas of 50, 50 and 50 make one step and leave 30 for the next event.
    while (m_wheelRest >= kWheelNotch || m_wheelRest <= -kWheelNotch) {
        const bool in = m_wheelRest > 0;
        m_wheelRest += in ? -kWheelNotch : kWheelNotch;
        zoomStep(in);
        changed = true;
    }
    if (changed)
        update();
    e->accept();
}

void TimeLine::resizeEvent(QResizeEvent* e)
{
    m_width = e->size().width();
    m_height = e->size().height();
    // Any resize drops the zoom, as the old offset and content width belong to the old width.
    m_offset = 0;
    m_contentWidth = m_width;
    m_zoom = 1.0f;
    QWidget::resizeEvent(e);
}

void TimeLine::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    // QColor takes a QRgb as opaque, so the colours need no alpha byte.
    p.fillRect(rect(), QColor(QRgb(m_background)));
    paintRecords(p);
    paintCursor(p, QRegion(rect()).subtracted(e->region()).isEmpty());
    paintScale(p);
}

void TimeLine::paintRecords(QPainter& p)
{
    const std::vector<ArchiveRecordPtr> records = m_records;
    for (const ArchiveRecordPtr& r : records) {
        if (!r)
            continue;
        const double a = xOf(r->startTime());
        const double b = xOf(r->startTime() + r->duration());
        // In view if it starts inside, ends inside, or spans the whole widget.
        if (!((a >= 0 && a < width()) || (b > 0 && b <= width()) || (a <= 0 && b >= width())))
            continue;
        const bool own = r->clipStart() != 0 && r->clipEnd() != 0;
        // The extra pixel keeps a very short record visible. A record with clip times shows its
        // own colour.
        p.fillRect(QRect(int(a), 0, int(b - a + 1), height()), QColor(QRgb(own ? r->colour : m_recordColor)));
    }
}

int TimeLine::cursorColumn() const
{
    // Tested by time first, as xOf would place a moment just outside the day in the margins.
    if (m_cursorTime < dayStart() || m_cursorTime > dayEnd())
        return kNoCursor;
    const double x = xOf(m_cursorTime);
    return x >= 0 && x <= width() ? int(x) : kNoCursor;
}

// After a paint of part of the widget the screen may still show an older
// column: the next cursor time repaints it whole.
void TimeLine::paintCursor(QPainter& p, bool whole)
{
    const int column = cursorColumn();
    m_paintedCursor = whole ? column : kUnknownCursor;
    if (column != kNoCursor)
        p.fillRect(QRect(column, 0, 1, height()), QColor(QRgb(m_cursorColor)));
}

void TimeLine::paintScale(QPainter& p)
{
    const QFontMetrics fm(font());
    for (const Tick& t : scaleTicks()) {
        p.drawLine(t.x, 0, t.x, t.height);
        if (!t.label.isEmpty())
            p.drawText(QPointF(double(int(t.x - 0.5 * fm.horizontalAdvance(t.label))), kLabelBaseline), t.label);
    }
}
