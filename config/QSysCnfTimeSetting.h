#ifndef QSYSCNFTIMESETTING_H
#define QSYSCNFTIMESETTING_H

#include "config/QSysCnfPage.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <memory>

class CNVRConfig;
class QWidget;
class SeamTimer;
struct DstRule;
namespace Ui {
class QSysCnfTimeSetting;
}

// Page 3, "Time", of the configuration window (tab "General"): the
// recorder's time zone, date format, date and time and daylight-saving
// rule, read from reply 2505 and written with 2525. Choosing another zone
// moves the shown time by the difference of the two zones' offsets, so that
// it shows the same instant. The shown time runs on with the PC's clock,
// second by second, until the user edits it, so that Apply writes the
// recorder's clock as it is then and not as it was when the page was read.
class QSysCnfTimeSetting : public QSysCnfPage {
    Q_OBJECT
public:
    QSysCnfTimeSetting(int pageId, CNVRConfig* window);
    ~QSysCnfTimeSetting() override;

    void initLayout() override;
    // Reply 2505, from the window's dispatcher; the text stays the caller's.
    void parseConfigXml(const char* xml);
    // A daylight-saving rule text into the start or the end row.
    void setDSTStartTime(const char* text);
    void setDSTEndTime(const char* text);
    // The offset text ("+08:00") of each zone name; a name without one gets
    // an empty entry, so that the zones after it keep their indexes.
    void buildZoneOffsets(const QStringList& names);
    int zoneIndex() const { return m_nZoneIndex; }
    const QStringList& zoneOffsets() const { return m_zoneOffsets; }

    // The PC's clock: the time shown at construction, the one the shown time
    // runs on with, and the latest year Apply takes. Tests set their own; an
    // empty one restores the PC's.
    using Clock = std::function<QDateTime()>;
    static void setClock(Clock clock);

public slots:
    void DSTstateChanged(int state);
    void onSaveBtnClicked();
    void onTimeZoneChanged();

private slots:
    void onClockTick();
    void onSystemTimeChanged();

private:
    // The shown time, running on from there; the page's own changes of the
    // field go through these, anything else is the user's edit.
    void runFrom(const QDateTime& shown);
    void showTime(const QDateTime& shown);
    QDateTime runningTime() const;
    void scheduleTick();
    void showRule(const DstRule& rule, bool start);
    void setDstWidgetsEnabled(bool enabled);
    QList<QWidget*> dstWidgets() const;

    std::unique_ptr<Ui::QSysCnfTimeSetting> ui;
    int m_nZoneIndex = 0;
    QStringList m_zoneOffsets;
    SeamTimer* m_clockTick = nullptr;
    bool m_running = true;    // the shown time follows the clock (no edit since)
    QDateTime m_runBase;      // the shown time at m_runBaseAt
    qint64 m_runBaseAt = 0;   // the PC's clock then, ms since 1970
};

#endif // QSYSCNFTIMESETTING_H
