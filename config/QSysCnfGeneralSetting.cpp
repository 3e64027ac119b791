/*
 * Shows the recorder's general settings in a form and writes them back together. A valid reply
 * marks the page as read and then fills only the widgets whose values it carries; the save is
 * refused until that has happened. Two values are kept outside the widgets: the language, which
 * has none and passes from the reply to the save, and the stored resolution, which is needed to
 * restore the selection after the list is refilled.
 */
#include "config/QSysCnfGeneralSetting.h"

#include "common/DvrConfigWriter.h"
#include "common/UiHelpers.h"
#include "config/CNVRConfig.h"
#include "config/GeneralConfigXml.h"
#include "device/DeviceRecord.h"

#include "ui_QSysCnfGeneralSetting.h"

namespace {
// The choices offered until a reply or fillResolutionList brings another list.
const char* const kResolutions[] = {"1024*768", "1280*800",  "1280*1024", "1366*768",
                                    "1440*900", "1920*1080", "3840*2160"};
}

QSysCnfGeneralSetting::QSysCnfGeneralSetting(int pageId, CNVRConfig* window)
    : QSysCnfPage(pageId, window), ui(new Ui::QSysCnfGeneralSetting)
{
    ui->setupUi(this);
    ui->m_cbxTransparency->addItem(tr("Opaque"));
    ui->m_cbxTransparency->addItem(tr("Translucent"));
    ui->m_cbxTransparency->addItem(tr("Transparent"));
    ui->m_lineEditDeviceID->setText(QStringLiteral("0"));
    ui->m_lineEditDeviceID->setEnabled(false);
    QStringList resolutions;
    for (const char* r : kResolutions)
        resolutions << QString::fromLatin1(r);
    fillResolutions(resolutions);
    ui->m_cbxBootWizard->addItem(tr("Disable"));
    ui->m_cbxBootWizard->addItem(tr("Enable"));
    ui->m_labelLine->setText(QString());
    setBackgroundColour(ui->m_labelLine, QColor(180, 180, 180));
    connect(ui->m_btnSave, SIGNAL(clicked()), this, SLOT(onSaveBtnClicked()));
    hide();
}

// Defined here, where the generated ui header is included, because the unique_ptr needs the
// complete type to delete it.
QSysCnfGeneralSetting::~QSysCnfGeneralSetting() = default;

void QSysCnfGeneralSetting::initLayout()
{
    QLabel* labels[4] = {ui->m_labelTransparency, ui->m_labelDeviceID, ui->m_labelResolution,
                         ui->m_labelBootWizard};
    QWidget* fields[4] = {ui->m_cbxTransparency, ui->m_lineEditDeviceID, ui->m_cbxResolution,
                          ui->m_cbxBootWizard};
    // Rows are 32 pixels apart, at 70, 102, 134 and 166, so the last one ends above the line at
    // 208. A fifth row would need the line and the button moved down.
    for (int i = 0; i < 4; ++i) {
        labels[i]->setGeometry(100, 70 + 32 * i, 120, 22);
        labels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fields[i]->setGeometry(235, 70 + 32 * i, 220, 22);
    }
    ui->m_labelLine->setGeometry(50, 208, 600, 1);
    ui->m_btnSave->setGeometry(235, 220, 75, 23);
}

void QSysCnfGeneralSetting::fillResolutions(const QStringList& resolutions)
{
    // Clearing loses the selection, which is why parseConfigXml calls selectResolution after a
    // refill.
    ui->m_cbxResolution->clear();
    ui->m_cbxResolution->addItems(resolutions);
}

void QSysCnfGeneralSetting::fillResolutionList(const char* list)
{
    fillResolutions(GeneralConfigXml::resolutionList(QString::fromLocal8Bit(list)));
}

// The stored resolution, when the list has it; else the selection stays.
void QSysCnfGeneralSetting::selectResolution()
{
    // findText gives -1 for a missing text. Passing that on would deselect the combo, and a save
    // would then send an empty resolution.
    const int row = ui->m_cbxResolution->findText(m_resolution);
    if (row >= 0)
        ui->m_cbxResolution->setCurrentIndex(row);
}

void QSysCnfGeneralSetting::parseConfigXml(const char* xml)
{
    if (!windowDevice())
        return;
    const GeneralConfigReply reply = GeneralConfigXml::read(xml);
    if (!reply.valid)
        return;
    // Set only after the reply proved valid, so an unreadable one does not open the way for a
    // save. From here on, a value absent from the reply leaves its widget or member unchanged.
    setSettingsRead();
    if (reply.language)
        m_language = *reply.language;
    if (reply.transparency)
        ui->m_cbxTransparency->setCurrentIndex(*reply.transparency);
    if (reply.devId)
        ui->m_lineEditDeviceID->setText(*reply.devId);
    if (reply.resolution)
        m_resolution = *reply.resolution;
    // The resolution is selected again after the list is refilled, so its
    // place in the reply does not matter.
    if (reply.resolutionList)
        fillResolutions(*reply.resolutionList);
    if (reply.resolution || reply.resolutionList)
        selectResolution();
    if (reply.guideEnable)
        ui->m_cbxBootWizard->setCurrentIndex(*reply.guideEnable ? 1 : 0);
}

void QSysCnfGeneralSetting::onSaveBtnClicked()
{
    const QString hint = tr("Hint");
    // Success also means that windowDevice is not null, which the write below relies on.
    if (!readyToWrite(hint, tr("Please Login Device First!"),
                      tr("The settings have not been read from the device yet!")))
        return;
    GeneralConfigForm form;
    form.language = m_language;
    form.transparency = ui->m_cbxTransparency->currentIndex();
    form.devId = ui->m_lineEditDeviceID->text();
    // The combo's text is sent and not m_resolution, which still holds the value of the last
    // reply.
    form.resolution = ui->m_cbxResolution->currentText();
    form.guideEnable = ui->m_cbxBootWizard->currentIndex() != 0;
    const int result = DvrConfigWriter::instance()->setVXLocDVRConfig(
        windowDevice()->loginHandle, 2520, GeneralConfigXml::body(form).constData());
    showHint(hint, result < 0 ? tr("Config Fail") : tr("Config Success"));
}
