/*
 * Holds the settings in two places: the widgets, which the user edits, and m_config, the record
 * last loaded or saved. setLocalConfig fills both, while the Browse slots change only the widgets,
 * through pickFolder. OnSaveBtnClicked has readForm build a separate record from the widgets; only
 * when that passes does it replace m_config and go on to the owner and then the control. A refusal
 * ends in a hint and leaves m_config alone.
 */
#include "common/QLocalConfig.h"

#include "app/Coravel.h"
#include "common/CSystemConfig.h"
#include "common/FolderPicker.h"
#include "common/QCoravelMessageBox.h"
#include "liveview/MainView.h"
#include "liveview/MainviewVideoWidget.h"

#include "ui_QLocalConfig.h"

#include <QDir>
#include <QRegularExpression>

#include <cstring>

namespace {

// Stops at the first zero or at the field's end, so a field filled to its last byte without a zero
// is not read past.
QString fieldText(const char* field, size_t size)
{
    return QString::fromUtf8(field, int(strnlen(field, size)));
}

// False when the text's UTF-8 form does not fit the field with its zero:
// such a folder is refused, never cut.
template <size_t N>
bool storeUtf8(char (&field)[N], const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // One byte is kept for the zero: a field of 8 bytes takes 7 bytes of UTF-8, and a letter
    // outside ASCII uses two or more of them.
    if (size_t(utf8.size()) > N - 1)
        return false;
    std::memcpy(field, utf8.constData(), size_t(utf8.size()));
    field[utf8.size()] = 0;
    return true;
}

} // namespace

QLocalConfig::QLocalConfig(CSystemConfig* owner)
    : QWidget(owner), ui(new Ui::QLocalConfig), m_owner(owner)
{
    ui->setupUi(this);
    // Until a record is loaded or saved, getLocalConfig hands out this zeroed one, with empty
    // paths and picture type 0.
    std::memset(&m_config, 0, sizeof(m_config));
    for (QLabel* label : {ui->m_labelManualRecord, ui->m_labelScreenShot, ui->m_labelRecordBackup,
                          ui->m_labelPatrolInterval, ui->m_labelPictureType})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui->m_groupBoxLocalSet->setTitle(QString());
    connect(ui->m_btnManualRecord, &QPushButton::clicked, this, &QLocalConfig::OnManualRecrodBtnClicked);
    connect(ui->m_btnScreenShot, &QPushButton::clicked, this, &QLocalConfig::OnScreenShotBtnClicked);
    connect(ui->m_btnRecordBackup, &QPushButton::clicked, this, &QLocalConfig::OnRecordBackupBtnClicked);
    connect(ui->m_btnSave, &QPushButton::clicked, this, &QLocalConfig::OnSaveBtnClicked);
    for (QLineEdit* edit : {ui->m_lineEditManualRecord, ui->m_lineEditScreenShot, ui->m_lineEditRecordBackup})
        edit->setEnabled(false);
    m_msgBox = new QCoravelMessageBox(this);
}

QLocalConfig::~QLocalConfig()
{
    delete ui;
}

// Two labels reach further left than the others: their English texts are
// longer than the column.
void QLocalConfig::relayout()
{
    ui->m_groupBoxLocalSet->setGeometry(0, 0, 700, 400);
    const struct {
        QWidget* widget;
        QRect place;
    } places[] = {
        {ui->m_labelManualRecord, {50, 50, 120, 22}},      {ui->m_lineEditManualRecord, {190, 50, 200, 22}},
        {ui->m_btnManualRecord, {410, 50, 75, 23}},        {ui->m_labelScreenShot, {50, 92, 120, 22}},
        {ui->m_lineEditScreenShot, {190, 92, 200, 22}},    {ui->m_btnScreenShot, {410, 92, 75, 23}},
        {ui->m_labelRecordBackup, {49, 134, 121, 22}},     {ui->m_lineEditRecordBackup, {190, 134, 200, 22}},
        {ui->m_btnRecordBackup, {410, 134, 75, 23}},       {ui->m_labelPatrolInterval, {18, 176, 152, 22}},
        {ui->m_lineEdtPatrolInterval, {190, 176, 40, 22}}, {ui->m_labelPictureType, {70, 218, 96, 22}},
        {ui->m_radioBtnJPG, {186, 218, 70, 22}},           {ui->m_radioBtnBMP, {276, 218, 70, 22}},
        {ui->m_radioBtnOriginalData, {366, 218, 70, 22}},
    };
    for (const auto& p : places)
        p.widget->setGeometry(p.place);
    const QRect box = ui->m_groupBoxLocalSet->geometry();
    // Placed from the box's lower right corner: with 700 by 400 the button starts at 614, 366, and
    // it follows when the box's size is changed above.
    ui->m_btnSave->setGeometry(box.width() - 86, box.height() - 34, 75, 23);
}

void QLocalConfig::setLocalConfig(const SYSCNF_LOCAL_CONFIG_INFO* info)
{
    if (!info)
        return;
    std::memcpy(&m_config, info, sizeof(m_config));
    const std::pair<QLineEdit*, const char*> paths[] = {
        {ui->m_lineEditManualRecord, m_config.manualRecordPath},
        {ui->m_lineEditScreenShot, m_config.screenshotPath},
        {ui->m_lineEditRecordBackup, m_config.recordBackupPath},
    };
    for (const auto& p : paths) {
        // The first field's size stands for all three, so the three path fields have to stay
        // equally long.
        p.first->setText(fieldText(p.second, sizeof(m_config.manualRecordPath)));
        p.first->setCursorPosition(1);
    }
    ui->m_lineEdtPatrolInterval->setText(QString::number(m_config.patrolInterval));
    // These numbers are the ones readForm writes; any other number leaves the radio buttons as
    // they were.
    switch (m_config.pictureType) {
    case 0:
        ui->m_radioBtnJPG->setChecked(true);
        break;
    case 1:
        ui->m_radioBtnBMP->setChecked(true);
        break;
    case 2:
        ui->m_radioBtnOriginalData->setChecked(true);
        break;
    default:
        break;
    }
}

// Gives the record last loaded or saved, without edits in the form that are not saved yet.
void QLocalConfig::getLocalConfig(SYSCNF_LOCAL_CONFIG_INFO* out) const
{
    if (out)
        std::memcpy(out, &m_config, sizeof(m_config));
}

void QLocalConfig::OnManualRecrodBtnClicked()
{
    pickFolder(ui->m_lineEditManualRecord);
}

void QLocalConfig::OnScreenShotBtnClicked()
{
    pickFolder(ui->m_lineEditScreenShot);
}

void QLocalConfig::OnRecordBackupBtnClicked()
{
    pickFolder(ui->m_lineEditRecordBackup);
}

void QLocalConfig::pickFolder(QLineEdit* edit)
{
    const QString folder = FolderPicker::pick(tr("Select Path:"), edit->text());
    // An empty pick keeps the folder shown before.
    if (folder.isEmpty())
        return;
    edit->setText(folder);
    edit->setCursorPosition(1);
}

// The folders are created last, so a form refused for its texts or its number leaves nothing new
// on the disk. On a refusal `out` may be partly filled, so it counts only together with an empty
// result.
QString QLocalConfig::readForm(SYSCNF_LOCAL_CONFIG_INFO* out) const
{
    std::memset(out, 0, sizeof(*out));
    const QString manual = ui->m_lineEditManualRecord->text();
    const QString shots = ui->m_lineEditScreenShot->text();
    const QString backup = ui->m_lineEditRecordBackup->text();
    const QString patrol = ui->m_lineEdtPatrolInterval->text();
    if (manual.isEmpty() || shots.isEmpty() || backup.isEmpty())
        return tr("The path address can not be empty");
    if (patrol.isEmpty())
        return tr("The patrol interval can not be empty");
    if (!storeUtf8(out->manualRecordPath, manual) || !storeUtf8(out->screenshotPath, shots)
        || !storeUtf8(out->recordBackupPath, backup))
        return tr("The path is too long");
    // A text that is no number counts as 0 (the patrol then takes its
    // default); a number the patrol timer cannot take is refused.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    // " 30 " gives 30, "-5" and "3000000" are refused, and "abc" skips this block and keeps the 0
    // from the memset. A number too long for 64 bits matches as well; toLongLong then clears ok,
    // which refuses it.
    if (number.match(patrol).hasMatch()) {
        bool ok = false;
        const qlonglong seconds = patrol.trimmed().toLongLong(&ok);
        if (!ok || seconds < 0 || seconds > kMaxPatrolSeconds)
            return tr("The patrol interval must be from 0 to %1 seconds").arg(kMaxPatrolSeconds);
        out->patrolInterval = int32_t(seconds);
    }
    // JPG needs no branch: its 0 is there from the memset, and it also stands when no button is
    // checked.
    if (ui->m_radioBtnBMP->isChecked())
        out->pictureType = 1;
    else if (ui->m_radioBtnOriginalData->isChecked())
        out->pictureType = 2;
    for (const QString& folder : {manual, shots, backup})
        if (!QDir().mkpath(folder))
            return tr("The folder can not be created: %1").arg(folder);
    return QString();
}

void QLocalConfig::OnSaveBtnClicked()
{
    // Checked as a whole before anything is overwritten: a refused save
    // keeps the page, the tab and the playback side as they were.
    SYSCNF_LOCAL_CONFIG_INFO next;
    const QString refusal = readForm(&next);
    if (!refusal.isEmpty()) {
        showHint(refusal);
        return;
    }
    // Comes before the calls below, because the owner and the control are both given a pointer to
    // m_config.
    std::memcpy(&m_config, &next, sizeof(m_config));
    if (m_owner)
        m_owner->setLocalConfig(&m_config);
    Coravel* control = Coravel::controlOf(this);
    if (control)
        control->setLocalConfig(&m_config);
    showHint(tr("Save successfully"));
    MainviewVideoWidget* grid = control && control->mainView() ? control->mainView()->videoWidget() : nullptr;
    // Only a patrol that is running is started again, and only after the control has the new
    // record; one that stands still is not set going by a save.
    if (grid && grid->isPatrolRunning()) {
        grid->stopPatrol();
        grid->startPatrol();
    }
}

// show does not block, so a save goes on to the patrol while the hint is up. A further hint
// replaces the text of one still open.
void QLocalConfig::showHint(const QString& message)
{
    m_msgBox->setTitle(tr("Hint"));
    m_msgBox->setMessage(message);
    m_msgBox->show();
}
