/*
 * Builds a recording-plan form that acts on nothing: the constructor fills a 12-entry channel
 * combo and collects the form's 48 numbered boxes in m_channelBoxes, and initLayout places the
 * boxes by their order in that list.
 */
#include "config/QSysCnfRecordPlan.h"

#include "common/UiHelpers.h"

#include "ui_QSysCnfRecordPlan.h"

#include <QColor>
#include <QPalette>

QSysCnfRecordPlan::QSysCnfRecordPlan(int pageId, CNVRConfig* window)
    : QSysCnfPage(pageId, window), ui(new Ui::QSysCnfRecordPlan)
{
    ui->setupUi(this);
    for (int n = 1; n <= 12; ++n)
        ui->m_cbxIPChannel->addItem(QString::number(n));
    ui->m_cbxIPChannel->setCurrentIndex(0);
    QPalette blue = ui->m_radioBtnTimeRecord->palette();
    // All three groups get the colour, so the text stays blue when the window loses focus or the
    // button is disabled.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        blue.setColor(g, QPalette::WindowText, QColor(0, 0, 200));
    ui->m_radioBtnTimeRecord->setPalette(blue);
    for (int n = 1; n <= kChannelBoxes; ++n) {
        // Two digits make the object name, 7 giving m_checkBox07; the form has to hold every name
        // from 01 to 48, as the pointer is used at once.
        QCheckBox* box = findChild<QCheckBox*>(QStringLiteral("m_checkBox%1").arg(n, 2, 10, QLatin1Char('0')));
        box->setText(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
        m_channelBoxes.append(box);
    }
    // Needs both loops above: row 0 of the combo ticks box 01. A later change of the combo does
    // not move the tick.
    m_channelBoxes[ui->m_cbxIPChannel->currentIndex()]->setChecked(true);
    setBackgroundColour(ui->m_SplitLine1, QColor(180, 180, 180));
    setBackgroundColour(ui->m_SplitLine2, QColor(180, 180, 180));
    connect(ui->m_btnSave, SIGNAL(clicked()), this, SLOT(onSaveBtnClicked()));
    hide();
}

// Defaulted here, where the Ui class is complete, as unique_ptr needs that to delete it.
QSysCnfRecordPlan::~QSysCnfRecordPlan() = default;

void QSysCnfRecordPlan::initLayout()
{
    ui->m_labelIPChannel->setGeometry(200, 20, 80, 22);
    ui->m_labelIPChannel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui->m_cbxIPChannel->setGeometry(295, 20, 220, 22);
    ui->m_SplitLine1->setGeometry(20, 52, 750, 1);
    ui->m_SplitLine1->setText(QString());
    // "TimeRecord", "Copy Setting to", "All Channels" and the boxes' numbers
    // need a few pixels more than the form's 80 and 32; nothing stands to
    // their right within that.
    ui->m_radioBtnNoRecord->setGeometry(100, 202, 80, 22);
    ui->m_radioBtnTimeRecord->setGeometry(195, 202, 85, 22);
    ui->m_labelCopySetTo->setGeometry(50, 229, 82, 22);
    ui->m_checkBoxAllChannel->setGeometry(50, 256, 88, 22);
    // Sixteen boxes a row: i = 17 lands at x 87, y 314.
    for (int i = 0; i < kChannelBoxes; ++i)
        m_channelBoxes[i]->setGeometry(50 + 37 * (i % 16), 288 + 26 * (i / 16), 34, 16);
    // The third row ends at y 356; the line follows at 371.
    const int lineY = 288 + 26 * 2 + 31;
    ui->m_SplitLine2->setGeometry(20, lineY, 750, 1);
    ui->m_SplitLine2->setText(QString());
    ui->m_btnSave->setGeometry(561, lineY + 10, 75, 23);
}

// The plan has no request of its own on the recorder: Apply keeps the form as it is.
void QSysCnfRecordPlan::onSaveBtnClicked() {}
