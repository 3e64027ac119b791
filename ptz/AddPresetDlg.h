#ifndef ADDPRESETDLG_H
#define ADDPRESETDLG_H

#include "common/DropShadowWidget.h"

struct DeviceRecord;

namespace Ui {
class AddPresetDlg;
}

// Sets a preset on the camera, by number or (ONVIF and RTSP channels) by
// name; asks before overwriting a preset the page already lists.
class AddPresetDlg : public DropShadowWidget {
    Q_OBJECT
public:
    explicit AddPresetDlg(QWidget* parent);
    ~AddPresetDlg() override;

    void setDevice(DeviceRecord* dev);
    // Lays the dialog out for the device's access protocol.
    void prepare();

    // Characters a preset name may not hold: the common Chinese characters,
    // which the cameras do not take, and the three that would change the
    // structure of the command text.
    static QString refusedNamePattern();

public slots:
    void on_m_btnOK_clicked();
    void on_m_btnCancle_clicked();
    void on_m_btnClose_clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool usesName() const;

    Ui::AddPresetDlg* ui;
    DeviceRecord* m_device = nullptr;
};

#endif // ADDPRESETDLG_H
