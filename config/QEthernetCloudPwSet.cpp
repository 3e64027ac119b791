#include "config/QEthernetCloudPwSet.h"

QEthernetCloudPwSet::QEthernetCloudPwSet(QWidget* parent) : DropShadowWidget(parent)
{
    hide();
}

QEthernetCloudPwSet::~QEthernetCloudPwSet() = default;

void QEthernetCloudPwSet::parseConfigXml(const char*) {}
