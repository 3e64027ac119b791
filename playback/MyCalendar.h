#ifndef MYCALENDAR_H
#define MYCALENDAR_H

#include <QCalendarWidget>

#include <string>

// The playback window's month calendar: a red dot on each day of the
// marked month that has recordings.
class MyCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit MyCalendar(QWidget* parent = nullptr);
    ~MyCalendar() override;

    // month "yyyyMM", days one '0' or '1' per day, the first day first.
    void setMonthMarks(const std::string& month, const std::string& days);
    const std::string& month() const { return m_month; }
    const std::string& days() const { return m_days; }
    bool isMarked(const QDate& date) const;

protected:
    void paintCell(QPainter* painter, const QRect& rect, const QDate& date) const override;

private:
    std::string m_month;
    std::string m_days;
};

#endif // MYCALENDAR_H
