#include "liveview/MainviewDeviceList.h"

#include "common/UiHelpers.h"
#include "device/DeviceManager.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRegistry.h"
#include "liveview/MainView.h"
#include "ptz/MainviewPTZWidget.h"

#include "ui_MainviewDeviceList.h"

MainviewDeviceList::MainviewDeviceList(MainView* page)
    : QWidget(page), ui(new Ui::MainviewDeviceList), m_page(page)
{
    ui->setupUi(this);
    m_ptzPanel = new MainviewPTZWidget(this);
    setBackgroundColour(this, QColor(235, 235, 235));
}

MainviewDeviceList::~MainviewDeviceList()
{
    delete m_ptzPanel;
    delete ui;
}

// The tree and its items come with the live view; until then the
// operations only check their arguments.
int MainviewDeviceList::addDevice(DeviceRecord* rec)
{
    return rec ? 0 : -1;
}

void MainviewDeviceList::addChannels(DeviceRecord*) {}

int MainviewDeviceList::removeDevice(DeviceRecord* rec)
{
    return rec ? 0 : -1;
}

int MainviewDeviceList::parseChannelList(int loginHandle, const char* xml)
{
    DeviceManager* layer = DeviceManager::instance();
    DeviceRecord* nvr = nullptr;
    if (!xml || !layer || layer->registry()->findByLoginHandle(loginHandle, &nvr) != 0 || !nvr)
        return -1;
    return 0;
}

int MainviewDeviceList::updateChannelIcons(DeviceRecord* nvr)
{
    if (!nvr || !nvr->isRecorderKind())
        return -1;
    if (nvr->channelNumber >= 1)
        return -2;
    return 0;
}

int MainviewDeviceList::updateDeviceIcon(DeviceRecord* rec)
{
    return rec ? 0 : -1;
}

void MainviewDeviceList::layoutWidgets() {}
