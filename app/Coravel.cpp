#include "app/Coravel.h"

#include "app/ObjectSafetyImpl.h"
#include "common/AppFolder.h"
#include "common/LocalConfig.h"
#include "device/DeviceEventInfo.h"

#include "ui_Coravel.h"

#include <QCoreApplication>

namespace {
Coravel* g_control = nullptr;
}

Coravel::Coravel(QWidget* parent) : QWidget(parent), ui(new Ui::CoravelClass)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CoravelClass"));
    ui->setupUi(this);
    QPalette pal = palette();
    pal.setBrush(QPalette::Window, QColor(235, 235, 235));
    setPalette(pal);
    setAutoFillBackground(true);
    setAppFolder(QCoreApplication::applicationDirPath());
}

Coravel::~Coravel()
{
    DestroyCoravel();
    if (g_control == this)
        g_control = nullptr;
    delete ui;
}

Coravel* Coravel::instance()
{
    return g_control;
}

QAxAggregated* Coravel::createAggregate()
{
    return new ObjectSafetyImpl;
}

int Coravel::InitCoravel(QString strUrl)
{
    if (strUrl.isEmpty())
        return -1;
    return 0;
}

int Coravel::LoginCoravel(QString user, QString password)
{
    Q_UNUSED(user);
    Q_UNUSED(password);
    if (m_host.isEmpty())
        return -1;
    g_control = this;
    return 0;
}

void Coravel::DestroyCoravel()
{
    m_destroying = true;
}

QString Coravel::GetCtrlVersion()
{
    return QStringLiteral("v=3.0.1.1");
}

void Coravel::onParseRemtoeConfigXml(AUX_RESPONSE_INFO* pInfo)
{
    Q_UNUSED(pInfo);
}

void Coravel::getLocalConfig(SYSCNF_LOCAL_CONFIG_INFO* out)
{
    Q_UNUSED(out);
}
