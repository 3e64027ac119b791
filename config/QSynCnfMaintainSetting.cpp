/*
 * Shows a recorder's automatic reboot schedule, writes it back and sends two recovery requests. A
 * reply goes through RebootScheduleXml::read into the day combo and the time edit, and a save
 * takes the same two widgets through RebootScheduleXml::body to command 3025. The combo's index is
 * the schedule row in both directions, so the day list and RebootScheduleXml must agree on the
 * order. The recoveries use only the login handle and carry nothing from the widgets.
 */
#include "config/QSynCnfMaintainSetting.h"

#include "common/UiHelpers.h"
#include "config/CNVRConfig.h"
#include "config/RebootScheduleXml.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRequests.h"

#include "ui_QSynCnfMaintainSetting.h"

namespace {

// The position is the row number: Everyday is 0, Monday 1, Sunday 7 and Close 8. Reordering the
// texts would send another day than the one shown. QT_TRANSLATE_NOOP only marks them for
// translation; the constructor's tr() looks them up.
const char* const kRebootDays[RebootScheduleXml::kRows] = {
    QT_TRANSLATE_NOOP("QSynCnfMaintainSetting", "Everyday"),
    QT_TRANSLATE_NOOP("QSynCnfMaintainSetting", "Monday"),
    QT_TRANSLATE_NOOP("QSynCnfMaintainSetting", "Tuesday"),
    QT_TRANSLATE_NOOP("QSynCnfMaintainSetting", "Wednesday"),
    QT_TRANSLATE_NOOP("QSynCnfMaintainSetting", "Thursday"),
    QT_TRANSLATE_NOOP("QSynCnfMaintainSetting", "Friday"),
    QT_TRANSLATE_NOOP("QSynCnfMaintainSetting", "Saturday"),
    QT_TRANSLATE_NOOP("QSynCnfMaintainSetting", "Sunday"),
    QT_TRANSLATE_NOOP("QSynCnfMaintainSetting", "Close")};

const QString kTimeFormat = QStringLiteral("HH:mm");

} // namespace

QSynCnfMaintainSetting::QSynCnfMaintainSetting(int pageId, CNVRConfig* window)
    : QSysCnfPage(pageId, window), ui(new Ui::QSynCnfMaintainSetting)
{
    ui->setupUi(this);
    QFont bold = font();
    bold.setWeight(75);
    ui->m_labelSystemManage->setFont(bold);
    for (QLabel* line : {ui->m_SplitLine1, ui->m_SplitLine2}) {
        line->setText(QString());
        setBackgroundColour(line, QColor(180, 180, 180));
    }
    ui->m_labelSystemManage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui->m_labelSetTimeReboot->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui->m_labelHourMinute->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (const char* day : kRebootDays)
        ui->m_cbxSetTimeReboot->addItem(tr(day));
    // Until a reply names a row, the page shows no scheduled reboot.
    ui->m_cbxSetTimeReboot->setCurrentIndex(RebootScheduleXml::kCloseRow);
    // HH:mm from the start, so that no body carries the locale's time text.
    ui->m_timeEditHourMinute->setDisplayFormat(kTimeFormat);
    connect(ui->m_btnSave, SIGNAL(clicked()), this, SLOT(onSaveBtnClicked()));
    connect(ui->m_btnSimpleRecovery, SIGNAL(clicked()), this, SLOT(onBtnSimpleRecoveryClicked()));
    connect(ui->m_btnFullRecovery, SIGNAL(clicked()), this, SLOT(onBtnFullRecoveryClicked()));
    ui->m_labelSimpleRecovery->setText(
        tr("Recover system configuration except Network settings and cloud password settings"));
    ui->m_labelFullRecovery->setText(tr("Completely restore all system configuration to factory settings"));
    hide();
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares that class.
QSynCnfMaintainSetting::~QSynCnfMaintainSetting() = default;

void QSynCnfMaintainSetting::initLayout()
{
    ui->m_labelSystemManage->setGeometry(50, 50, 96, 22);
    ui->m_SplitLine1->setGeometry(40, 77, 650, 1);
    ui->m_labelSetTimeReboot->setGeometry(80, 97, 96, 22);
    ui->m_cbxSetTimeReboot->setGeometry(191, 97, 180, 22);
    ui->m_timeEditHourMinute->setGeometry(386, 97, 75, 23);
    ui->m_labelHourMinute->setGeometry(466, 97, 96, 22);
    ui->m_btnSave->setGeometry(592, 97, 75, 23);
    ui->m_SplitLine2->setGeometry(40, 139, 650, 1);
    ui->m_btnSimpleRecovery->setGeometry(65, 159, 105, 23);
    ui->m_labelSimpleRecovery->setGeometry(185, 159, 500, 23);
    ui->m_btnFullRecovery->setGeometry(65, 192, 105, 23);
    ui->m_labelFullRecovery->setGeometry(185, 192, 500, 23);
}

void QSynCnfMaintainSetting::parseConfigXml(const char* xml)
{
    if (!windowDevice())
        return;
    const RebootScheduleReply reply = RebootScheduleXml::read(xml);
    if (!reply.valid)
        return;
    // Reached only by a valid reply. One without a row or a time still counts as read, and the
    // widget concerned keeps its value.
    setSettingsRead();
    // The test is for presence, not value, so row 0 (Everyday) is applied too.
    if (reply.row)
        ui->m_cbxSetTimeReboot->setCurrentIndex(*reply.row);
    if (reply.hasTime)
        showRebootTime(reply.time);
}

void QSynCnfMaintainSetting::setRebootTime(const char* text)
{
    showRebootTime(RebootScheduleXml::time(text));
}

// A time that is no time of day leaves the shown one.
void QSynCnfMaintainSetting::showRebootTime(const QTime& time)
{
    // The format also decides what text() returns, and the save sends that text: five past nine
    // goes out as 09:05.
    ui->m_timeEditHourMinute->setDisplayFormat(kTimeFormat);
    if (time.isValid())
        ui->m_timeEditHourMinute->setTime(time);
}

void QSynCnfMaintainSetting::onSaveBtnClicked()
{
    const QString hint = tr("Hint");
    // On false the save ends before a body is built, so nothing is sent.
    if (!readyToWrite(hint, tr("Please Login Device First!"),
                      tr("The settings have not been read from the device yet!")))
        return;
    // Monday at 09:05 is passed as row 1 and the text "09:05".
    const QByteArray body = RebootScheduleXml::body(ui->m_cbxSetTimeReboot->currentIndex(),
                                                    ui->m_timeEditHourMinute->text());
    const int result = DeviceRequests::request(windowDevice()->loginHandle, 3025, body.constData());
    showHint(hint, result < 0 ? tr("Config fail") : tr("Config success"));
}

void QSynCnfMaintainSetting::onBtnSimpleRecoveryClicked()
{
    // Only a login is needed here: the request takes no settings from the page, so it doesn't
    // matter whether a reply has filled it.
    if (!hasLoggedInDevice()) {
        showHint(tr("Hint"), tr("Please Login Device First!"));
        return;
    }
    DeviceRequests::request(windowDevice()->loginHandle, 3022, "");
}

void QSynCnfMaintainSetting::onBtnFullRecoveryClicked()
{
    if (!hasLoggedInDevice()) {
        showHint(tr("Hint"), tr("Please Login Device First!"));
        return;
    }
    DeviceRequests::fullRecovery(windowDevice()->loginHandle);
}
