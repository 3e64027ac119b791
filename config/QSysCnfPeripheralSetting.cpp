/*
 * Lists the recorder's disks, formats the ticked ones and sets what happens when the disks are
 * full. The records in m_disks run parallel to the table rows: parseConfigXml builds both in one
 * order and the format command takes the record at the row's index, so neither may be sorted or
 * cleared alone. An accepted format starts a timer that keeps sending request 3500. The policy
 * combo writes as soon as it changes, so a reply has to set it under a flag.
 */
#include "config/QSysCnfPeripheralSetting.h"

#include "common/DebugLog.h"
#include "common/DvrConfigWriter.h"
#include "common/QCoravelMessageBox.h"
#include "config/CNVRConfig.h"
#include "config/DiskListXml.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRequests.h"

#include "ui_QSysCnfPeripheralSetting.h"

#include <QHeaderView>
#include <QTimer>

#include <algorithm>

namespace {

// The index is the status number from the disk record, so the order is fixed: 0 is "Normal", 6 is
// "Formating". The context named here must equal the one stateText passes to translate, or the
// texts stay untranslated.
const char* const kStates[] = {
    QT_TRANSLATE_NOOP("QSysCnfPeripheralSetting", "Normal"),
    QT_TRANSLATE_NOOP("QSysCnfPeripheralSetting", "Being Written"),
    QT_TRANSLATE_NOOP("QSysCnfPeripheralSetting", "Abnormal"),
    QT_TRANSLATE_NOOP("QSysCnfPeripheralSetting", "Caveat"),
    QT_TRANSLATE_NOOP("QSysCnfPeripheralSetting", "Disk Sleep"),
    QT_TRANSLATE_NOOP("QSysCnfPeripheralSetting", "Waiting for formatting"),
    QT_TRANSLATE_NOOP("QSysCnfPeripheralSetting", "Formating"),
    QT_TRANSLATE_NOOP("QSysCnfPeripheralSetting", "Formation finished"),
    QT_TRANSLATE_NOOP("QSysCnfPeripheralSetting", "Formation Failed")};

QString stateText(int status)
{
    // A status outside the table, such as -1 or 9, gives an empty cell.
    if (status < 0 || status >= int(std::size(kStates)))
        return QString();
    return QCoreApplication::translate("QSysCnfPeripheralSetting", kStates[status]);
}

QTableWidgetItem* cell(const QString& text)
{
    return new QTableWidgetItem(text);
}

} // namespace

QSysCnfPeripheralSetting::QSysCnfPeripheralSetting(int pageId, CNVRConfig* window)
    : QSysCnfPage(pageId, window), ui(new Ui::QSysCnfPeripheralSetting)
{
    ui->setupUi(this);
    ui->m_labelHardDiskFull->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui->m_cbxHardDiskFull->addItem(tr("Cover"));
    ui->m_cbxHardDiskFull->addItem(tr("Stop Record"));
    ui->m_cbxHardDiskFull->setCurrentIndex(0);
    setUpTable();
    connect(ui->m_btnFormat, SIGNAL(clicked()), this, SLOT(onFormatBtnClicked()));
    // Connected after the combo is filled, since adding the first entry moves the index from -1 to
    // 0 and would run the slot that writes the policy.
    connect(ui->m_cbxHardDiskFull, SIGNAL(currentIndexChanged(int)), this,
            SLOT(onComboBoxChangeHardDiskFull(int)));
    m_pRefreshTimer = new QTimer(this);
    m_pRefreshTimer->setInterval(kRefreshMs);
    connect(m_pRefreshTimer, SIGNAL(timeout()), this, SLOT(OnGetDiskStatusTimer()));
    hide();
}

QSysCnfPeripheralSetting::~QSysCnfPeripheralSetting() = default;

void QSysCnfPeripheralSetting::setUpTable()
{
    QTableWidget* t = ui->m_TableWidget;
    t->setColumnCount(4);
    t->setHorizontalHeaderLabels({tr("Device"), tr("Used Space"), tr("Capacity"), tr("State")});
    t->horizontalHeader()->setDefaultSectionSize(147);
    QFont bold = t->horizontalHeader()->font();
    bold.setBold(true);
    t->horizontalHeader()->setFont(bold);
    t->verticalHeader()->setDefaultSectionSize(20);
    t->verticalHeader()->hide();
    t->setShowGrid(true);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setStyleSheet(QStringLiteral("selection-background-color:lightblue;"));
}

void QSysCnfPeripheralSetting::initLayout()
{
    ui->m_TableWidget->setGeometry(80, 50, 600, 300);
    ui->m_labelHardDiskFull->setGeometry(80, 370, 60, 22);
    ui->m_cbxHardDiskFull->setGeometry(155, 370, 180, 22);
    // The table's right edge is 80 + 600 - 1 = 679, so the button starts at 574 and ends a little
    // inside it.
    ui->m_btnFormat->setGeometry(ui->m_TableWidget->geometry().right() - 105, 370, 85, 23);
}

QTableWidget* QSysCnfPeripheralSetting::table() const
{
    return ui->m_TableWidget;
}

void QSysCnfPeripheralSetting::clearRows()
{
    ui->m_TableWidget->setRowCount(0);
    m_disks.clear();
}

void QSysCnfPeripheralSetting::parseConfigXml(const char* xml)
{
    if (!windowDevice())
        return;
    // Each list replaces the former one completely, so ticks set by the user are lost when a new
    // reply arrives.
    clearRows();
    struct Shown {
        QString name;
        DiskRow row;
    };
    QVector<Shown> shown;
    for (const DiskRow& row : DiskListXml::read(xml))
        shown.append({tr("HDD") + QString::number(row.number), row});
    // In text order of the names (HDD10 before HDD2), each row with its disk.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Shown& a, const Shown& b) { return a.name < b.name; });
    QTableWidget* t = ui->m_TableWidget;
    t->setRowCount(shown.size());
    for (int r = 0; r < shown.size(); ++r) {
        QTableWidgetItem* name = cell(shown[r].name);
        name->setFlags(name->flags() | Qt::ItemIsUserCheckable);
        // The flag alone shows no check box; the item needs a check state for that.
        name->setCheckState(Qt::Unchecked);
        t->setItem(r, 0, name);
        t->setItem(r, 1, cell(shown[r].row.usedText));
        t->setItem(r, 2, cell(shown[r].row.totalText));
        t->setItem(r, 3, cell(stateText(shown[r].row.record.Status)));
        // Appended in row order, which keeps m_disks[r] the disk shown in row r.
        m_disks.append(shown[r].row.record);
    }
}

void QSysCnfPeripheralSetting::parseStoragePolicyXml(const char* xml)
{
    if (!windowDevice())
        return;
    const std::optional<int> policy = DiskListXml::readPolicy(xml);
    if (!policy || ui->m_cbxHardDiskFull->currentIndex() == *policy)
        return;
    // The slot runs inside setCurrentIndex, so the flag is up just for that call. Without it, the
    // policy just read would be written back to the recorder and a message shown.
    m_bPolicyFromReply = true;
    ui->m_cbxHardDiskFull->setCurrentIndex(*policy);
    // Lowered here too, so that it cannot swallow the user's next change if the slot did not run.
    m_bPolicyFromReply = false;
}

void QSysCnfPeripheralSetting::onComboBoxChangeHardDiskFull(int index)
{
    if (m_bPolicyFromReply) {
        m_bPolicyFromReply = false;
        return;
    }
    if (!hasLoggedInDevice()) {
        showHint(tr("Hint"), tr("Please Login Device First!"));
        return;
    }
    const int result = DvrConfigWriter::instance()->setVXLocDVRConfig(
        windowDevice()->loginHandle, 3503, DiskListXml::policyBody(index).constData());
    showHint(tr("Hint"), result < 0 ? tr("Config Fail") : tr("Config Success"));
}

void QSysCnfPeripheralSetting::onFormatBtnClicked()
{
    QTableWidget* t = ui->m_TableWidget;
    if (t->rowCount() == 0) {
        showHint(tr("Hint"), tr("Please select a device"));
        return;
    }
    {
        // Events are still handled while the question is open, so the table and the login may
        // change meanwhile. The handle and the rows are therefore read after the answer.
        QCoravelMessageBox question;
        question.setTitle(tr("Hint"));
        question.showCancel(true);
        question.setMessage(tr("Formating will Erase All Data in Selected Partition,Sure to Format?"));
        if (question.exec() != QDialog::Accepted)
            return;
    }
    // Rows exist only after a list that came while the window had a
    // recorder, but it may have logged out since.
    const int handle = windowDevice() ? int(windowDevice()->loginHandle) : -1;
    // With three ticked disks of which the second is refused, accepted is 2 and failed is true:
    // the timer starts and the message is "Config Fail". With no disk ticked, accepted stays 0 and
    // the message is the same.
    int accepted = 0;
    bool failed = false;
    for (int r = 0; r < t->rowCount() && r < m_disks.size(); ++r) {
        if (!t->item(r, 0) || t->item(r, 0)->checkState() != Qt::Checked)
            continue;
        const QByteArray body = DiskListXml::formatBody(m_disks[r]);
        debugLog(0, "format disk: rows %d, row %d, %s", t->rowCount(), r, body.constData());
        if (DeviceRequests::request(handle, 3501, body.constData()) < 0)
            failed = true;
        else
            ++accepted;
        DeviceRequests::pause(50);
    }
    // The disks that took their format are followed, also when another
    // refused it; the message tells of any refusal.
    if (accepted > 0 && !m_bTimerRunning)
        startRefreshTimer();
    showHint(tr("Hint"), failed || accepted == 0 ? tr("Config Fail") : tr("Config Success"));
}

void QSysCnfPeripheralSetting::startRefreshTimer()
{
    // Timer and flag change together. The flag keeps a second format from restarting an interval
    // that is already running.
    m_pRefreshTimer->start();
    m_bTimerRunning = true;
}

void QSysCnfPeripheralSetting::stopRefreshTimer()
{
    // A repeated call, or one before any format, does nothing.
    if (m_pRefreshTimer && m_bTimerRunning) {
        m_pRefreshTimer->stop();
        m_bTimerRunning = false;
    }
}

int QSysCnfPeripheralSetting::refreshInterval() const
{
    return m_pRefreshTimer->interval();
}

// Replies that come while the window is hidden reach no page.
void QSysCnfPeripheralSetting::OnGetDiskStatusTimer()
{
    // The login is tested at each tick. After a log-out the timer runs on without sending, and the
    // requests resume with the next login.
    if (hasLoggedInDevice())
        DeviceRequests::request(windowDevice()->loginHandle, 3500, " ");
}
