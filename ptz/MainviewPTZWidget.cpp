/*
 * Turns button presses into camera commands and camera answers into the panel's lists. Each
 * command looks up the device of the grid's selected tile at that moment, so the panel keeps no
 * device pointer of its own and does nothing when no tile plays. Answers enter through onPtzReply,
 * which drops those of other logins, and go on to AnalyzeData, which sorts them by kind into the
 * member lists. A preset list is also handed to the preset page, which keeps its own copy and is
 * told the current device at the same time.
 */
#include "ptz/MainviewPTZWidget.h"

#include "common/AppFolder.h"
#include "common/DebugLog.h"
#include "common/UiHelpers.h"
#include "device/DeviceEventInfo.h"
#include "device/DeviceRecord.h"
#include "liveview/MainView.h"
#include "liveview/MainviewDeviceList.h"
#include "liveview/MainviewVideoWidget.h"
#include "liveview/VideoForm.h"
#include "ptz/PTZPresetWidget.h"
#include "ptz/PtzCommands.h"
#include "ptz/PtzReplyReader.h"
#include "ptz/PtzSender.h"

#include "ui_MainviewPTZWidget.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kStatusPtzAnswer = 21;
constexpr int kPresetPageIndex = 2;

// Builds the file names from a stem: "ptz_up" gives "ptz_up.png" for the first image and
// "ptz_upA.png" for the other two.
void setImages(QPushButton* button, const char* name)
{
    const QString base = QString::fromLatin1(name);
    setButtonImages(button, base + QStringLiteral(".png"), base + QStringLiteral("A.png"),
                    base + QStringLiteral("A.png"));
}

void setOneImage(QPushButton* button, const char* file)
{
    const QString image = QString::fromLatin1(file);
    setButtonImages(button, image, image, image);
}

} // namespace

MainviewPTZWidget::MainviewPTZWidget(MainviewDeviceList* parent)
    : QWidget(parent), ui(new Ui::MainviewPTZWidget), m_deviceList(parent)
{
    ui->setupUi(this);
    setBackgroundColour(this, QColor(202, 203, 205));

    const struct {
        QPushButton* button;
        const char* image;
        const char* tip;
    } buttons[] = {
        {ui->m_btnLeftUp, "ptz_leftUp", QT_TR_NOOP("Upper left")},
        {ui->m_btnUp, "ptz_up", QT_TR_NOOP("Up")},
        {ui->m_btnRightUp, "ptz_rightUp", QT_TR_NOOP("Upper right")},
        {ui->m_btnLeft, "ptz_left", QT_TR_NOOP("Left")},
        {ui->m_btnAuto, "ptz_auto", QT_TR_NOOP("Auto")},
        {ui->m_btnRight, "ptz_right", QT_TR_NOOP("Right")},
        {ui->m_btnLeftDown, "ptz_leftDown", QT_TR_NOOP("Left lower")},
        {ui->m_btnDown, "ptz_down", QT_TR_NOOP("Down")},
        {ui->m_btnRightDown, "ptz_rightDown", QT_TR_NOOP("Low right")},
        {ui->m_btnLightAdd, "ptz_increase", QT_TR_NOOP("Exposure+")},
        {ui->m_btnLightSub, "ptz_decrease", QT_TR_NOOP("Exposure-")},
        {ui->m_btnFocusAdd, "ptz_increase", QT_TR_NOOP("Focus+")},
        {ui->m_btnFocusSub, "ptz_decrease", QT_TR_NOOP("Focus-")},
        {ui->m_btnRangeAdd, "ptz_increase", QT_TR_NOOP("Aperture+")},
        {ui->m_btnRangeSub, "ptz_decrease", QT_TR_NOOP("Aperture-")},
        {ui->m_btnAdvancePtz, "ActionBtn", nullptr},
    };
    // QT_TR_NOOP only marks the tips for translation; tr looks them up here. A null tip leaves the
    // button without one.
    for (const auto& b : buttons) {
        setImages(b.button, b.image);
        if (b.tip)
            b.button->setToolTip(tr(b.tip));
    }
    setOneImage(ui->m_btnLight, "ptz_light.png");
    setOneImage(ui->m_btnFocus, "ptz_focus.png");
    setOneImage(ui->m_btnRange, "ptz_range.png");
    ui->m_btnPreset->setText(tr("Preset point"));
    ui->m_btnOrbit->setText(tr("Track"));
    ui->m_btnCruise->setText(tr("cruise"));

    ui->m_sldSpeed->setFocusPolicy(Qt::NoFocus);
    ui->m_sldSpeed->setRange(1, 10);
    ui->m_sldSpeed->setValue(5);
    // Connected after the start value is set, so the slot first runs on a real change; until then
    // m_speed holds its own initial 5, which must match the slider's.
    connect(ui->m_sldSpeed, SIGNAL(valueChanged(int)), this, SLOT(setsldSpeedValue(int)));

    m_presetPage = new PTZPresetWidget(this);
    ui->m_PTZStackedWidget->addWidget(m_presetPage);

    ui->m_cbBAdvancePtz->clear();
    // Items are added in index order because the combo box index is later passed straight to
    // PtzCommands::advanced.
    for (int i = 0; i < PtzCommands::kAdvancedCount; ++i)
        ui->m_cbBAdvancePtz->addItem(tr(PtzCommands::advancedLabel(i)));
    ui->m_cbBAdvancePtz->setCurrentIndex(0);
    // The advanced row is built but never offered.
    ui->m_lblAdvancePtz->hide();
    ui->m_cbBAdvancePtz->hide();
    ui->m_btnAdvancePtz->hide();

    // The device list shows the panel when it opens.
    hide();
}

MainviewPTZWidget::~MainviewPTZWidget()
{
    // The stacked widget is the page's Qt parent. Deleting the page here first takes it out of
    // that parent, so it is not deleted a second time with the child widgets. Deleting ui frees
    // only the struct of pointers.
    delete m_presetPage;
    delete ui;
}

// The output is nulled first, so every failure leaves a null pointer. A playing tile gives 0
// whatever getDevice returns, which is why callers test both the code and the pointer.
int MainviewPTZWidget::getSelectedDevice(DeviceRecord** out)
{
    *out = nullptr;
    MainView* page = nullptr;
    if (!m_deviceList || m_deviceList->getMainView(&page) != 0 || !page || !page->videoWidget())
        return -1;
    VideoForm* tile = page->videoWidget()->getSelected();
    if (!tile || !tile->isPlaying())
        return -2;
    *out = tile->getDevice();
    return 0;
}

// The speed is read when the button goes down; moving the slider during a hold affects only the
// next command.
void MainviewPTZWidget::sendPanTilt(int command)
{
    DeviceRecord* dev = nullptr;
    if (getSelectedDevice(&dev) != 0 || !dev)
        return;
    PtzSender::ptzControlEx(dev, PtzCommands::panTilt(PtzCommands::PanTilt(command), m_speed));
}

void MainviewPTZWidget::sendLens(int command)
{
    DeviceRecord* dev = nullptr;
    if (getSelectedDevice(&dev) != 0 || !dev)
        return;
    PtzSender::ptzControlEx(dev, PtzCommands::lens(PtzCommands::Lens(command)));
}

// Shared by all the hold buttons: the stop command carries no direction or lens, so one release
// handler body serves them all. The selection is looked up again here.
void MainviewPTZWidget::sendStop()
{
    DeviceRecord* dev = nullptr;
    if (getSelectedDevice(&dev) != 0 || !dev)
        return;
    PtzSender::ptzControlEx(dev, PtzCommands::stop());
}

// The slots have no connect calls: setupUi connects them by the pattern on_<object name>_<signal>.
// Renaming a button in the form or a slot here silently breaks the link, and a lost release slot
// would mean no stop command.
void MainviewPTZWidget::on_m_btnUp_pressed() { sendPanTilt(PtzCommands::Up); }
void MainviewPTZWidget::on_m_btnUp_released() { sendStop(); }
void MainviewPTZWidget::on_m_btnLeftUp_pressed() { sendPanTilt(PtzCommands::LeftUp); }
void MainviewPTZWidget::on_m_btnLeftUp_released() { sendStop(); }
void MainviewPTZWidget::on_m_btnRightUp_pressed() { sendPanTilt(PtzCommands::RightUp); }
void MainviewPTZWidget::on_m_btnRightUp_released() { sendStop(); }
void MainviewPTZWidget::on_m_btnLeft_pressed() { sendPanTilt(PtzCommands::Left); }
void MainviewPTZWidget::on_m_btnLeft_released() { sendStop(); }
void MainviewPTZWidget::on_m_btnRight_pressed() { sendPanTilt(PtzCommands::Right); }
void MainviewPTZWidget::on_m_btnRight_released() { sendStop(); }
void MainviewPTZWidget::on_m_btnLeftDown_pressed() { sendPanTilt(PtzCommands::LeftDown); }
void MainviewPTZWidget::on_m_btnLeftDown_released() { sendStop(); }
void MainviewPTZWidget::on_m_btnDown_pressed() { sendPanTilt(PtzCommands::Down); }
void MainviewPTZWidget::on_m_btnDown_released() { sendStop(); }
void MainviewPTZWidget::on_m_btnRightDown_pressed() { sendPanTilt(PtzCommands::RightDown); }
void MainviewPTZWidget::on_m_btnRightDown_released() { sendStop(); }
void MainviewPTZWidget::on_m_btnLightAdd_pressed() { sendLens(PtzCommands::IrisOpen); }
void MainviewPTZWidget::on_m_btnLightAdd_released() { sendStop(); }
void MainviewPTZWidget::on_m_btnLightSub_pressed() { sendLens(PtzCommands::IrisClose); }
void MainviewPTZWidget::on_m_btnLightSub_released() { sendStop(); }
void MainviewPTZWidget::on_m_btnFocusAdd_pressed() { sendLens(PtzCommands::FocusFar); }
void MainviewPTZWidget::on_m_btnFocusAdd_released() { sendStop(); }
void MainviewPTZWidget::on_m_btnFocusSub_pressed() { sendLens(PtzCommands::FocusNear); }
void MainviewPTZWidget::on_m_btnFocusSub_released() { sendStop(); }
void MainviewPTZWidget::on_m_btnRangeAdd_pressed() { sendLens(PtzCommands::ZoomWide); }
void MainviewPTZWidget::on_m_btnRangeAdd_released() { sendStop(); }
void MainviewPTZWidget::on_m_btnRangeSub_pressed() { sendLens(PtzCommands::ZoomTele); }
void MainviewPTZWidget::on_m_btnRangeSub_released() { sendStop(); }

void MainviewPTZWidget::on_m_btnAuto_clicked()
{
    DeviceRecord* dev = nullptr;
    if (getSelectedDevice(&dev) != 0 || !dev)
        return;
    // The button is a toggle: the first click sends Auto at the current speed, the second sends
    // stop, the third Auto again.
    PtzSender::ptzControlEx(dev, m_auto ? PtzCommands::stop()
                                        : PtzCommands::panTilt(PtzCommands::Auto, m_speed));
    // The camera gives no answer to tell; the flag follows the click.
    m_auto = !m_auto;
}

void MainviewPTZWidget::setsldSpeedValue(int)
{
    m_speed = ui->m_sldSpeed->value();
}

void MainviewPTZWidget::on_m_btnAdvancePtz_clicked()
{
    // An empty result means the index has no command, so nothing is logged or sent.
    const QByteArray command = PtzCommands::advanced(ui->m_cbBAdvancePtz->currentIndex());
    if (command.isEmpty())
        return;
    debugLog(0, "Action: advance ptz, PtzCmd=%s", command.constData());
    DeviceRecord* dev = nullptr;
    if (getSelectedDevice(&dev) != 0 || !dev)
        return;
    const int rc = PtzSender::ptzControlEx(dev, command);
    if (rc != 0)
        debugLog(0, "ptzControlEx return error code=%d,", rc);
}

void MainviewPTZWidget::showPresetPage(VEC_PTZPRESET& list)
{
    // The constructor appends the preset page behind the form's own pages, so index 2 is right
    // only while the form has exactly two. Adding a page to the form means changing the constant.
    ui->m_PTZStackedWidget->setCurrentIndex(kPresetPageIndex);
    DeviceRecord* dev = nullptr;
    // The result can be ignored because the pointer is nulled on failure; the page then gets no
    // device, and its run and delete buttons send nothing.
    getSelectedDevice(&dev);
    m_presetPage->setDevice(dev);
    m_presetPage->setPresets(list);
}

void MainviewPTZWidget::on_m_btnPreset_clicked()
{
    showPresetPage(m_presets);
}

// Track, cruise and the fourth page have no page of their own.
void MainviewPTZWidget::on_m_btnOrbit_clicked() {}
void MainviewPTZWidget::on_m_btnCruise_clicked() {}
void MainviewPTZWidget::on_m_btnAdvanced_clicked() {}

void MainviewPTZWidget::showPage(int page)
{
    if (page == 1)
        on_m_btnPreset_clicked();
}

void MainviewPTZWidget::resetForDevice()
{
    // The list is emptied before the device check, so the old camera's presets disappear even when
    // the new selection does not play. In that case the buttons below keep their last visibility.
    m_presets.clear();
    showPresetPage(m_presets);
    DeviceRecord* dev = nullptr;
    if (getSelectedDevice(&dev) != 0 || !dev)
        return;
    // With ptzOrbitLocusLocate 1 and iotPtzControl 0 the three page buttons show and the watch
    // button hides. With iotPtzControl 1 it is the other way round, whatever the first field
    // holds.
    const bool pages = dev->ptzOrbitLocusLocate == 1 && dev->iotPtzControl == 0;
    ui->m_btnOrbit->setVisible(pages);
    ui->m_btnCruise->setVisible(pages);
    ui->m_btnAdvanced->setVisible(pages);
    m_presetPage->watchButton()->setVisible(dev->iotPtzControl == 1);
}

void MainviewPTZWidget::onPtzReply(DeviceRecord*, STATUS_EVENT_INFO* info)
{
    if (!info || info->status != kStatusPtzAnswer)
        return;
    // The answer is matched by login handle against the tile selected now, not the one selected
    // when the query was sent. An answer that arrives after a change to another login is dropped
    // and cannot overwrite the new camera's lists.
    DeviceRecord* dev = nullptr;
    if (getSelectedDevice(&dev) != 0 || !dev || dev->loginHandle != info->loginHandle)
        return;
    AnalyzeData(static_cast<char*>(info->data), m_presets);
}

int MainviewPTZWidget::AnalyzeData(char* pData, VEC_PTZPRESET& vecPreset)
{
    if (!pData)
        return -1;
    const QByteArray text(pData);
    switch (PtzReplyReader::kindOf(text)) {
    case PtzReplyReader::Locate: {
        m_locateCfg = PtzReplyReader::readLocate(text);
        // Only the device is refreshed; unlike a preset list, this answer does not switch the
        // visible page.
        DeviceRecord* dev = nullptr;
        if (getSelectedDevice(&dev) == 0 && dev)
            m_presetPage->setDevice(dev);
        return 0;
    }
    case PtzReplyReader::Locus:
        PtzReplyReader::readLocus(text, &m_locusLineMax, &m_locusLines);
        return 0;
    case PtzReplyReader::Orbit:
        PtzReplyReader::readOrbit(text, &m_orbitCfg, &m_cruiseLines, &m_trackLines);
        return 0;
    case PtzReplyReader::PresetList:
        // The one kind that leaves the switch; its handling follows below.
        break;
    }
    int guard = 0;
    // The guard value is read on its own before the list, so it reaches the watch dialog even if
    // the list then fails to parse.
    if (PtzReplyReader::readGuard(text, &guard))
        m_presetPage->setGuard(guard);
    // Parsed into a local list so that a malformed answer returns its code and leaves the caller's
    // list and the shown rows unchanged. From onPtzReply that list is m_presets.
    VEC_PTZPRESET entries;
    const int rc = PtzReplyReader::readPresetList(text, &entries);
    if (rc != 0)
        return rc;
    vecPreset = entries;
    showPresetPage(vecPreset);
    return 0;
}

void MainviewPTZWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!painter.isActive())
        return;
    // Loaded again on every paint; when the image cannot be read, the band is simply left out.
    const QPixmap band(appFolder() + QStringLiteral("/image/ptz_speed.png"));
    if (!band.isNull())
        painter.drawPixmap(QRect(1, 103, 216, 29), band);
}
