#include "common/CSystemConfig.h"

#include "ui_CSystemConfig.h"

CSystemConfig::CSystemConfig(QWidget* parent) : QWidget(parent), ui(new Ui::CSystemConfig)
{
    ui->setupUi(this);
    initLocalConfig(&m_config);
}

CSystemConfig::~CSystemConfig()
{
    delete ui;
}

void CSystemConfig::getLocalConfig(SYSCNF_LOCAL_CONFIG_INFO* out) const
{
    if (out)
        *out = m_config;
}

// The separator, the navigation label and the page it places come with the
// local settings.
void CSystemConfig::relayout() {}
