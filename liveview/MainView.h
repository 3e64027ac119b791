#ifndef MAINVIEW_H
#define MAINVIEW_H

#include <QWidget>

struct DeviceRecord;
class MainViewConsoleForm;
class MainviewDeviceList;
class MainviewVideoWidget;

namespace Ui {
class MainView;
}

// The "Main View" page: the device list on the left, the tile grid and the
// console bar beside it. Drops, full screen and the list toggle come with
// the live view.
class MainView : public QWidget {
    Q_OBJECT
public:
    explicit MainView(QWidget* parent);
    ~MainView() override;

    void relayout();
    int updateDeviceIcon(DeviceRecord* rec);

    MainviewDeviceList* deviceList() const { return m_deviceList; }
    MainviewVideoWidget* videoWidget() const { return m_videoWidget; }
    MainViewConsoleForm* consoleForm() const { return m_consoleForm; }

private:
    Ui::MainView* ui;
    MainviewDeviceList* m_deviceList = nullptr;
    MainviewVideoWidget* m_videoWidget = nullptr;
    MainViewConsoleForm* m_consoleForm = nullptr;
};

#endif // MAINVIEW_H
