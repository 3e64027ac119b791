#ifndef MAINVIEWPTZWIDGET_H
#define MAINVIEWPTZWIDGET_H

#include "ptz/PtzTypes.h"

#include <QWidget>

struct DeviceRecord;
struct STATUS_EVENT_INFO;
class MainviewDeviceList;
class PTZPresetWidget;

namespace Ui {
class MainviewPTZWidget;
}

// The camera-control panel beneath the device tree. It steers the camera
// of the grid's selected tile while a button is held, drives its lenses,
// and keeps the lists the camera answers the PTZ queries with.
class MainviewPTZWidget : public QWidget {
    Q_OBJECT
public:
    explicit MainviewPTZWidget(MainviewDeviceList* parent);
    ~MainviewPTZWidget() override;

    // The device the selected tile plays: 0, -1 without a live page, -2
    // when the selected tile does not play.
    int getSelectedDevice(DeviceRecord** out);
    // A new selection: the preset list empties and the preset page shows.
    void resetForDevice();
    // 1 the preset page; the other pages do not exist.
    void showPage(int page);
    // Status 21: the answer to a PTZ query. The payload stays the caller's.
    void onPtzReply(DeviceRecord* nvr, STATUS_EVENT_INFO* info);

    PTZPresetWidget* presetPage() const { return m_presetPage; }
    const VEC_PTZPRESET& presetList() const { return m_presets; }
    int32_t locusLineCount() const { return m_locusLineMax; }
    const PTZORBITCFG& orbitConfig() const { return m_orbitCfg; }
    const PTZLOCATECFG& locateConfig() const { return m_locateCfg; }
    const QVector<PTZLINE>& locusLines() const { return m_locusLines; }
    const QVector<PTZLINE>& cruiseLines() const { return m_cruiseLines; }
    const QVector<PTZLINE>& trackLines() const { return m_trackLines; }
    int speed() const { return m_speed; }
    bool isAutoOn() const { return m_auto; }

public slots:
    void on_m_btnUp_pressed();
    void on_m_btnUp_released();
    void on_m_btnLeftUp_pressed();
    void on_m_btnLeftUp_released();
    void on_m_btnRightUp_pressed();
    void on_m_btnRightUp_released();
    void on_m_btnLeft_pressed();
    void on_m_btnLeft_released();
    void on_m_btnAuto_clicked();
    void on_m_btnRight_pressed();
    void on_m_btnRight_released();
    void on_m_btnLeftDown_pressed();
    void on_m_btnLeftDown_released();
    void on_m_btnDown_pressed();
    void on_m_btnDown_released();
    void on_m_btnRightDown_pressed();
    void on_m_btnRightDown_released();
    void on_m_btnLightAdd_pressed();
    void on_m_btnLightAdd_released();
    void on_m_btnLightSub_pressed();
    void on_m_btnLightSub_released();
    void on_m_btnFocusAdd_pressed();
    void on_m_btnFocusAdd_released();
    void on_m_btnFocusSub_pressed();
    void on_m_btnFocusSub_released();
    void on_m_btnRangeAdd_pressed();
    void on_m_btnRangeAdd_released();
    void on_m_btnRangeSub_pressed();
    void on_m_btnRangeSub_released();
    void on_m_btnPreset_clicked();
    void on_m_btnOrbit_clicked();
    void on_m_btnCruise_clicked();
    void on_m_btnAdvanced_clicked();
    void on_m_btnAdvancePtz_clicked();
    void setsldSpeedValue(int value);
    // Reads a PTZ answer into the panel's lists; 0, -1 for no text, -2 and
    // -3 for a preset list without its "^" or line feeds.
    int AnalyzeData(char* pData, VEC_PTZPRESET& vecPreset);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void sendPanTilt(int command);
    void sendLens(int command);
    void sendStop();
    void showPresetPage(VEC_PTZPRESET& list);

    PTZPresetWidget* m_presetPage = nullptr;
    VEC_PTZPRESET m_presets;
    int32_t m_locusLineMax = 0;
    PTZORBITCFG m_orbitCfg;
    PTZLOCATECFG m_locateCfg;
    QVector<PTZLINE> m_locusLines;
    QVector<PTZLINE> m_cruiseLines;
    QVector<PTZLINE> m_trackLines;
    Ui::MainviewPTZWidget* ui;
    MainviewDeviceList* m_deviceList;
    int32_t m_speed = 5;
    bool m_auto = false;
};

#endif // MAINVIEWPTZWIDGET_H
