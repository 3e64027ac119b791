#include "playback/TimeLine.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr double kMargin = 16.0;
} // namespace

TimeLine::TimeLine(QWidget* parent) : QWidget(parent), m_day(QDateTime::currentDateTime()) {}

TimeLine::~TimeLine() = default;

void TimeLine::setRecords(const std::vector<ArchiveRecordPtr>& records)
{
    m_records = records;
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
    m_day = QDateTime::fromMSecsSinceEpoch(ms);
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
    if (index < -1 || size_t(index + 1) >= m_records.size())
        return ArchiveRecordPtr();
    return m_records[size_t(index + 1)];
}

ArchiveRecordPtr TimeLine::recordBefore(int index) const
{
    if (index <= 0 || size_t(index) > m_records.size())
        return ArchiveRecordPtr();
    return m_records[size_t(index - 1)];
}

int64_t TimeLine::maxEnd() const
{
    int64_t end = 0;
    for (const ArchiveRecordPtr& r : m_records)
        if (r)
            end = std::max(end, r->startTime() + r->duration());
    return end;
}

int TimeLine::indexAt(int64_t t) const
{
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

double TimeLine::xOf(int64_t t) const
{
    const double x0 = kMargin;
    const double x1 = width() - kMargin;
    const double span = double(dayEnd() - dayStart());
    return x0 + double(t - dayStart()) / span * (x1 - x0);
}

void TimeLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(QRgb(m_background)));
    const std::vector<ArchiveRecordPtr> records = m_records;
    for (const ArchiveRecordPtr& r : records) {
        if (!r)
            continue;
        const double a = xOf(r->startTime());
        const double b = xOf(r->startTime() + r->duration());
        if (!((a >= 0 && a < width()) || (b > 0 && b <= width()) || (a <= 0 && b >= width())))
            continue;
        const bool own = r->clipStart() != 0 && r->clipEnd() != 0;
        p.fillRect(QRect(int(a), 0, int(b - a + 1), height()), QColor(QRgb(own ? r->colour : m_recordColor)));
    }
    if (m_cursorTime >= dayStart() && m_cursorTime <= dayEnd()) {
        const double x = xOf(m_cursorTime);
        if (x >= 0 && x <= width())
            p.fillRect(QRect(int(x), 0, 1, height()), QColor(QRgb(m_cursorColor)));
    }
}
