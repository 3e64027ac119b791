/*
 * Draws a red dot on the marked days of a single month. setMonthMarks() stores the month and a
 * text with one flag per day, then repaints, and paintCell() asks isMarked() about each cell.
 */
#include "playback/MyCalendar.h"

#include <QPainter>

#include <cstdlib>

MyCalendar::MyCalendar(QWidget* parent) : QCalendarWidget(parent) {}

MyCalendar::~MyCalendar() = default;

void MyCalendar::setMonthMarks(const std::string& month, const std::string& days)
{
    if (&month != &m_month)
        m_month = month;
    if (&days != &m_days)
        m_days = days;
    updateCells();
}

bool MyCalendar::isMarked(const QDate& date) const
{
    if (m_days.empty() || m_month.size() < 6)
        return false;
    const int year = std::atoi(m_month.substr(0, 4).c_str());
    const int month = std::atoi(m_month.substr(4, 2).c_str());
    const size_t i = size_t(date.day() - 1);
    // With days "0100", day 2 reads index 1 and is marked, while day 5 lies past the end and is
    // not. Comparing year and month keeps the dots off cells of the neighbouring months.
    return date.year() == year && date.month() == month && i < m_days.size() && m_days[i] == '1';
}

void MyCalendar::paintCell(QPainter* painter, const QRect& rect, const QDate& date) const
{
    QCalendarWidget::paintCell(painter, rect, date);
    if (!isMarked(date))
        return;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(Qt::red, Qt::SolidPattern));
    painter->drawEllipse(QPoint(rect.right() - 4, rect.top() + 5), 3, 3);
    painter->restore();
}
