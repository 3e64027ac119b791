#include "liveview/MainviewVideoWidget.h"

#include "common/UiHelpers.h"
#include "app/Coravel.h"
#include "channels/MainChannelManageWidget.h"
#include "config/CNVRConfig.h"
#include "liveview/MainView.h"

#include "ui_MainviewVideoWidget.h"

MainviewVideoWidget::MainviewVideoWidget(MainView* page)
    : QWidget(page), ui(new Ui::MainviewVideoWidget), m_page(page)
{
    ui->setupUi(this);
    setBackgroundColour(this, QColor(75, 75, 75));
    m_nvrConfig = new CNVRConfig(this);
    m_nvrConfig->initLayout();
    m_channelManage = new MainChannelManageWidget(this);
}

MainviewVideoWidget::~MainviewVideoWidget()
{
    delete ui;
}

void MainviewVideoWidget::setSplitCount(int n)
{
    switch (n) {
    case 1: case 4: case 6: case 8: case 9: case 10: case 13:
    case 16: case 25: case 36: case 49: case 64:
        m_splitCount = n;
        break;
    default:
        break;
    }
    update();
}

// Tiles and their consoles come with the live view.
void MainviewVideoWidget::layoutTileConsoles() {}

void MainviewVideoWidget::relayout()
{
    setSplitCount(m_splitCount);
    layoutTileConsoles();
}

void MainviewVideoWidget::stopAll() {}
void MainviewVideoWidget::pauseAll() {}
void MainviewVideoWidget::reopenAll() {}

void MainviewVideoWidget::repaintTiles()
{
    update();
}

// The patrol walks the tiles, which come with the live view.
void MainviewVideoWidget::patrolStep() {}

void MainviewVideoWidget::setDialogShown(bool shown)
{
    m_dialogShown = shown;
}

void MainviewVideoWidget::windowClosed(int tab)
{
    setDialogShown(false);
    if (Coravel* control = Coravel::controlOf(this))
        control->resetTab(tab);
}

int MainviewVideoWidget::forwardReply(ReplyHandler handler, int loginHandle, const char* xml)
{
    if (!xml)
        return -1;
    if (m_channelManage)
        (m_channelManage->*handler)(loginHandle, xml);
    return 0;
}

int MainviewVideoWidget::onSearchReply(int loginHandle, const char* xml)
{
    return forwardReply(&MainChannelManageWidget::onSearchReply, loginHandle, xml);
}

int MainviewVideoWidget::onChannelListReply(int loginHandle, const char* xml)
{
    return forwardReply(&MainChannelManageWidget::onChannelListReply, loginHandle, xml);
}

int MainviewVideoWidget::onModifyIPReply(int loginHandle, const char* xml)
{
    return forwardReply(&MainChannelManageWidget::onModifyIPReply, loginHandle, xml);
}

int MainviewVideoWidget::onBatchModifyIPReply(int loginHandle, const char* xml)
{
    return forwardReply(&MainChannelManageWidget::onBatchModifyIPReply, loginHandle, xml);
}

int MainviewVideoWidget::onChannelOsdReply(int loginHandle, const char* xml)
{
    return forwardReply(&MainChannelManageWidget::onChannelOsdReply, loginHandle, xml);
}
