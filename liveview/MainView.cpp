#include "liveview/MainView.h"

#include "common/UiHelpers.h"
#include "liveview/MainViewConsoleForm.h"
#include "liveview/MainviewDeviceList.h"
#include "liveview/MainviewVideoWidget.h"

#include "ui_MainView.h"

namespace {
constexpr int kDeviceListWidth = 217;
constexpr int kToggleWidth = 10;
constexpr int kConsoleHeight = 30;
}

MainView::MainView(QWidget* parent) : QWidget(parent), ui(new Ui::MainView)
{
    ui->setupUi(this);
    setBackgroundColour(this, QColor(235, 235, 235));
    m_deviceList = new MainviewDeviceList(this);
    m_videoWidget = new MainviewVideoWidget(this);
    m_consoleForm = new MainViewConsoleForm(this);
}

MainView::~MainView()
{
    delete ui;
}

void MainView::relayout()
{
    const int w = width();
    const int h = height();
    const int right = kDeviceListWidth + kToggleWidth;
    m_deviceList->setGeometry(0, 0, kDeviceListWidth, h);
    m_videoWidget->setGeometry(right, 0, w - right, h - kConsoleHeight - 1);
    m_consoleForm->setGeometry(right, h - kConsoleHeight, w - right, kConsoleHeight);
    m_deviceList->layoutWidgets();
    m_videoWidget->relayout();
    m_consoleForm->relayout();
}

int MainView::updateDeviceIcon(DeviceRecord* rec)
{
    return m_deviceList->updateDeviceIcon(rec);
}
