#include "channels/MainChannelManageWidget.h"

#include "app/Coravel.h"
#include "common/UiHelpers.h"
#include "liveview/MainviewVideoWidget.h"

#include "ui_MainChannelManageWidget.h"

#include <QKeyEvent>

MainChannelManageWidget::MainChannelManageWidget(QWidget* parent)
    : DropShadowWidget(parent), ui(new Ui::MainChannelManageWidget),
      m_tileGrid(qobject_cast<MainviewVideoWidget*>(parent))
{
    ui->setupUi(this);
    setButtonImages(ui->m_btnClose, QStringLiteral("mw_close.png"), QStringLiteral("mw_closeA.png"),
                    QStringLiteral("mw_closeA.png"));
    QPalette titlePalette = ui->m_lblTextTitle->palette();
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    ui->m_lblTextTitle->setPalette(titlePalette);
    connect(ui->m_btnClose, SIGNAL(clicked()), this, SLOT(onbtnCloseclicked()));
    hide();
}

MainChannelManageWidget::~MainChannelManageWidget()
{
    delete ui;
}

int MainChannelManageWidget::setDevice(DeviceRecord* nvr)
{
    m_nvr = nvr;
    return 0;
}

// The tables and the timers that initView prepares come with the channel
// management page; until then there is nothing to place.
void MainChannelManageWidget::initView() {}

// The LAN search (request, time-outs, hits) comes with the channel
// management page.
void MainChannelManageWidget::onSearchDevBtnClicked() {}

void MainChannelManageWidget::onSearchReply(int, const char*) {}
void MainChannelManageWidget::onChannelListReply(int, const char*) {}
void MainChannelManageWidget::onModifyIPReply(int, const char*) {}
void MainChannelManageWidget::onBatchModifyIPReply(int, const char*) {}
void MainChannelManageWidget::onChannelOsdReply(int, const char*) {}

void MainChannelManageWidget::onbtnCloseclicked()
{
    reject();
    if (m_tileGrid)
        m_tileGrid->windowClosed(Coravel::kTabVideoManage);
}

void MainChannelManageWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        onbtnCloseclicked();
        return;
    }
    DropShadowWidget::keyPressEvent(event);
}
