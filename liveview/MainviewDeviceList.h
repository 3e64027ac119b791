#ifndef MAINVIEWDEVICELIST_H
#define MAINVIEWDEVICELIST_H

#include <QWidget>

struct DeviceRecord;
class MainView;
class MainviewPTZWidget;

namespace Ui {
class MainviewDeviceList;
}

// The live page's device list (left column). Its tree, icons and channel
// names come with the live view; the control keeps it current through
// these operations.
class MainviewDeviceList : public QWidget {
    Q_OBJECT
public:
    explicit MainviewDeviceList(MainView* page);
    ~MainviewDeviceList() override;

    int addDevice(DeviceRecord* rec);
    void addChannels(DeviceRecord* nvr);
    int removeDevice(DeviceRecord* rec);
    int parseChannelList(int loginHandle, const char* xml);
    int updateChannelIcons(DeviceRecord* nvr);
    int updateDeviceIcon(DeviceRecord* rec);
    void layoutWidgets();

    MainviewPTZWidget* ptzPanel() const { return m_ptzPanel; }

private:
    Ui::MainviewDeviceList* ui;
    MainviewPTZWidget* m_ptzPanel = nullptr;
    MainView* m_page;
};

#endif // MAINVIEWDEVICELIST_H
