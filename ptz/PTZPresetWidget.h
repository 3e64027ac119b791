#ifndef PTZPRESETWIDGET_H
#define PTZPRESETWIDGET_H

#include "ptz/PtzTypes.h"

#include <QWidget>

class AddPresetDlg;
class DelPresetDlg;
class QCoravelMessageBox;
class QPushButton;
class QStandardItemModel;
class RunPresetDlg;
class WatchPresetDlg;
struct DeviceRecord;

namespace Ui {
class PTZPresetWidget;
}

// The PTZ panel's preset page: the presets the selected tile's camera
// lists, with buttons to call, add or overwrite, delete and to open the
// watch position.
class PTZPresetWidget : public QWidget {
    Q_OBJECT
public:
    explicit PTZPresetWidget(QWidget* parent);
    ~PTZPresetWidget() override;

    // The device every command goes to; null allowed.
    void setDevice(DeviceRecord* dev);
    DeviceRecord* device() const { return m_device; }
    // Keeps a copy of the list and rebuilds the rows.
    void setPresets(VEC_PTZPRESET& list);
    const VEC_PTZPRESET& presets() const { return m_presets; }
    // The watch position the camera reported.
    void setGuard(int preset);

    // The rows as shown, and one more (the add-preset dialog's new preset).
    QStringList rowTexts() const;
    void appendRow(const QString& text);

    // Entries holding "s" or "o", or a "#" after the first character, are
    // not shown.
    static bool isShownEntry(const QByteArray& entry);
    // The entries of list that are shown, in order.
    static QStringList shownEntries(const VEC_PTZPRESET& list);
    // The preset of a row: what follows its last ":"; empty when the ":" is
    // missing or first.
    static QString presetOfRow(const QString& rowText);

    // Shown only for cameras that keep a watch position.
    QPushButton* watchButton() const;
    AddPresetDlg* addPresetDialog() const { return m_addDlg; }
    WatchPresetDlg* watchPresetDialog() const { return m_watchDlg; }

public slots:
    void on_m_btnPresetRun_clicked();
    void on_m_btnPresetEdit_clicked();
    void on_m_btnPresetDelte_clicked();
    void on_m_btnPresetWatch_clicked();

private:
    // The first selected row's preset text, or empty after the hint (no
    // selection) or for a row without one; row receives its number.
    QString selectedPreset(int* row);

    Ui::PTZPresetWidget* ui;
    AddPresetDlg* m_addDlg = nullptr;
    RunPresetDlg* m_runDlg = nullptr;
    DelPresetDlg* m_delDlg = nullptr;
    WatchPresetDlg* m_watchDlg = nullptr;
    QCoravelMessageBox* m_messageBox = nullptr;
    DeviceRecord* m_device = nullptr;
    QStandardItemModel* m_model = nullptr;
    VEC_PTZPRESET m_presets;
};

#endif // PTZPRESETWIDGET_H
