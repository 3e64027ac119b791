#ifndef QSYSCNFTIMESETTING_H
#define QSYSCNFTIMESETTING_H

#include "config/QSysCnfPage.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <memory>

class CNVRConfig;
class QWidget;
struct DstRule;
namespace Ui {
class QSysCnfTimeSetting;
}

// Page 3, "Time", of the configuration window (tab "General"): the
// recorder's time zone, date format, date and time and daylight-saving
// rule, read from reply 2505 and written with 2525. Choosing another zone
// moves the shown time by the difference of the two zones' offsets, so that
// it shows the same instant. The shown time does not run on.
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

    // The PC's clock: the time shown at construction and the latest year
    // Apply takes. Tests set their own; an empty one restores the PC's.
    using Clock = std::function<QDateTime()>;
    static void setClock(Clock clock);

public slots:
    void DSTstateChanged(int state);
    void onSaveBtnClicked();
    void onTimeZoneChanged();

private:
    void showRule(const DstRule& rule, bool start);
    void setDstWidgetsEnabled(bool enabled);
    QList<QWidget*> dstWidgets() const;

    std::unique_ptr<Ui::QSysCnfTimeSetting> ui;
    int m_nZoneIndex = 0;
    QStringList m_zoneOffsets;
};

#endif // QSYSCNFTIMESETTING_H
