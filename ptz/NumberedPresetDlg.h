#ifndef NUMBEREDPRESETDLG_H
#define NUMBEREDPRESETDLG_H

#include "common/DropShadowWidget.h"

class QComboBox;
class QLabel;
class QPushButton;
struct DeviceRecord;

// What the run-preset and delete-preset dialogs share: presets 1 to 255 by
// number, a close button and a title band of their own.
class NumberedPresetDlg : public DropShadowWidget {
    Q_OBJECT
public:
    explicit NumberedPresetDlg(QWidget* parent);
    ~NumberedPresetDlg() override;

    void setDevice(DeviceRecord* dev);

protected:
    // After the subclass's form: numbers, images and the close button.
    void setUpForm(QComboBox* presets, QPushButton* close);
    // Sends text for the chosen number when a device is set.
    void sendForChosen(QByteArray (*build)(int preset));
    void paintEvent(QPaintEvent* event) override;

private:
    QComboBox* m_presets = nullptr;
    DeviceRecord* m_device = nullptr;
};

#endif // NUMBEREDPRESETDLG_H
