#include "ptz/MainviewPTZWidget.h"

#include "liveview/MainviewDeviceList.h"

#include "ui_MainviewPTZWidget.h"

MainviewPTZWidget::MainviewPTZWidget(MainviewDeviceList* parent)
    : QWidget(parent), ui(new Ui::MainviewPTZWidget)
{
    ui->setupUi(this);
    hide();
}

MainviewPTZWidget::~MainviewPTZWidget()
{
    delete ui;
}

// The preset and locus answers are read by the PTZ side.
void MainviewPTZWidget::onPtzReply(DeviceRecord*, STATUS_EVENT_INFO*) {}
