#ifndef WATCHPRESETDLG_H
#define WATCHPRESETDLG_H

#include "ptz/PtzTypes.h"

#include <QDialog>

class QStandardItem;
class QStandardItemModel;
struct DeviceRecord;

namespace Ui {
class WatchPresetDlg;
}

// Reads, sets, calls and deletes the camera's watch position: the preset
// it returns to on its own.
class WatchPresetDlg : public QDialog {
    Q_OBJECT
public:
    explicit WatchPresetDlg(QWidget* parent);
    ~WatchPresetDlg() override;

    // Rows from the list, then the camera is asked for its watch position.
    // A null device changes nothing.
    void setup(DeviceRecord* dev, VEC_PTZPRESET& list);
    // Marks the row of preset n as the watch position.
    void setGuard(int preset);

    int lastResult() const { return m_lastResult; }

public slots:
    void on_GetBtnClicked();
    void on_CallBtnClicked();
    void on_SetBtnClicked();
    void on_DeleteBtnClicked();

private:
    void mark(QStandardItem* row);
    void unmark();

    Ui::WatchPresetDlg* ui;
    QStandardItemModel* m_model = nullptr;
    DeviceRecord* m_device = nullptr;
    VEC_PTZPRESET m_presets;
    QStandardItem* m_watchRow = nullptr;
    int m_lastResult = -1;
};

#endif // WATCHPRESETDLG_H
