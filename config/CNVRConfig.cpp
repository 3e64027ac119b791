#include "config/CNVRConfig.h"

#include "app/Coravel.h"
#include "common/QCoravelMessageBox.h"
#include "common/UiHelpers.h"
#include "liveview/MainviewVideoWidget.h"

#include <QKeyEvent>
#include <QPushButton>

CNVRConfig::CNVRConfig(QWidget* parent)
    : DropShadowWidget(parent), m_pOwner(qobject_cast<MainviewVideoWidget*>(parent))
{
    setFixedSize(950, 600);
    m_pMsgBox = new QCoravelMessageBox(this);
    m_btnClose = new QPushButton(this);
    m_btnClose->setText(QString());
    setButtonImages(m_btnClose, QStringLiteral("mw_close.png"), QStringLiteral("mw_closeA.png"),
                    QStringLiteral("mw_closeA.png"));
    connect(m_btnClose, SIGNAL(clicked()), this, SLOT(onCloseBtnClicked()));
    hide();
}

CNVRConfig::~CNVRConfig()
{
    delete m_pMsgBox;
}

void CNVRConfig::initLayout()
{
    m_btnClose->setGeometry(919, 0, 25, 25);
    m_nCurrentId = 0;
}

void CNVRConfig::setDevice(DeviceRecord* nvr)
{
    m_pDevice = nvr;
}

void CNVRConfig::setCurrentId(int id)
{
    m_nCurrentId = id;
}

// The tabs and their pages, which request their settings when shown, come
// with the configuration pages; the current id is kept for them.
void CNVRConfig::selectTab(int tabId)
{
    if (tabId == m_nCurrentId)
        return;
    m_nCurrentId = tabId;
}

void CNVRConfig::addPage(int pageId)
{
    if (pageId == 9)
        m_gb28181Listed = true;
}

void CNVRConfig::setMultipleIPSupported(bool supported)
{
    m_bMultipleIPSupported = supported;
}

// The pages' parsers come with the configuration pages.
void CNVRConfig::parseConfigXml(const char*, int) {}

void CNVRConfig::onCloseBtnClicked()
{
    reject();
    if (m_pOwner)
        m_pOwner->windowClosed(Coravel::kTabSysSetting);
}

void CNVRConfig::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        onCloseBtnClicked();
        return;
    }
    DropShadowWidget::keyPressEvent(event);
}
