#ifndef QSYSCNFRECORDPLAN_H
#define QSYSCNFRECORDPLAN_H

#include "config/QSysCnfPage.h"

#include <QList>

#include <memory>

class CNVRConfig;
class QCheckBox;
namespace Ui {
class QSysCnfRecordPlan;
}

// Page 11, "Record Config", of the configuration window, kept under tab 10,
// which no label reaches. A form of a channel's recording plan with boxes
// of the channels to copy it to; it reads nothing, sends nothing and
// handles no reply (the window still asks for 3600 when it shows it).
class QSysCnfRecordPlan : public QSysCnfPage {
    Q_OBJECT
public:
    static constexpr int kChannelBoxes = 48;

    QSysCnfRecordPlan(int pageId, CNVRConfig* window);
    ~QSysCnfRecordPlan() override;

    void initLayout() override;
    const QList<QCheckBox*>& channelBoxes() const { return m_channelBoxes; }

public slots:
    void onSaveBtnClicked();

private:
    std::unique_ptr<Ui::QSysCnfRecordPlan> ui;
    QList<QCheckBox*> m_channelBoxes; // "01" first
};

#endif // QSYSCNFRECORDPLAN_H
