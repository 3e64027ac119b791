/*
 * Keeps the settings record m_config and copies it whole in either direction for callers.
 * relayout() places the widgets and loads the record into the page, while ConfigPageHover events
 * choose the label's highlight and whether the page is visible.
 */
#include "common/CSystemConfig.h"

#include "common/KorvanaEvent.h"
#include "common/QLocalConfig.h"
#include "common/UiHelpers.h"
#include "config/QSysConfigLabel.h"

#include "ui_CSystemConfig.h"

#include <QLabel>

#include <cstring>

namespace {

const QColor kLabelText(28, 169, 54);
const QColor kSelectedText(236, 108, 0);

} // namespace

CSystemConfig::CSystemConfig(QWidget* parent) : QWidget(parent), ui(new Ui::CSystemConfig)
{
    ui->setupUi(this);
    // m_config has no initialiser of its own, so the defaults must be in before anything copies it
    // out.
    initLocalConfig(&m_config);
    m_separator = new QLabel(this);
    m_localConfig = new QLocalConfig(this);
    m_pageShown = m_localConfig;
    m_label = new QSysConfigLabel(kLocalConfigId, tr("Local Config"), tr(""), tr(""), this);
    m_labelShown = m_label;
}

CSystemConfig::~CSystemConfig()
{
    // The generated form object is no QObject, so no parent would free it.
    delete ui;
}

void CSystemConfig::getLocalConfig(SYSCNF_LOCAL_CONFIG_INFO* out) const
{
    if (out)
        std::memcpy(out, &m_config, sizeof(m_config));
}

void CSystemConfig::setLocalConfig(const SYSCNF_LOCAL_CONFIG_INFO* info)
{
    if (info)
        std::memcpy(&m_config, info, sizeof(m_config));
}

void CSystemConfig::relayout()
{
    m_separator->setGeometry(249, 50, 1, 500);
    setBackgroundColour(m_separator, QColor(0, 0, 0));
    m_label->setLabelGeometry(100, 100, 150, 50);
    setBackgroundColour(m_label, QColor(235, 235, 235));
    selectLabel(kLocalConfigId);
    m_pageShown->setGeometry(300, 50, width() - 300, 500);
    m_localConfig->relayout();
    m_localConfig->setLocalConfig(&m_config);
}

void CSystemConfig::selectLabel(int id)
{
    // An id other than 17 selects nothing else here; it only takes the highlight off the one
    // label.
    if (m_label->getId() != id) {
        m_label->setBorderColor(false, false, true, false);
        m_label->setTextColor(kLabelText);
    } else {
        m_label->setBorderColor(true, true, false, true);
        m_label->setTextColor(kSelectedText);
    }
}

void CSystemConfig::customEvent(QEvent* event)
{
    auto* korvana = dynamic_cast<KorvanaEvent*>(event);
    // The cast gives null for a foreign event, and that or another KorvanaEvent type goes to the
    // base class.
    if (!korvana || korvana->eventType() != KorvanaEvent::ConfigPageHover) {
        QWidget::customEvent(event);
        return;
    }
    // For this event the first parameter is a plain id, not a payload pointer, so payload() is not
    // called.
    const int id = int(korvana->param1());
    selectLabel(id);
    // Hidden first, so an unknown id leaves no page showing. For 17 the record is loaded before
    // show(), so the page appears with the stored values.
    m_pageShown->hide();
    if (id == kLocalConfigId) {
        m_localConfig->setLocalConfig(&m_config);
        m_pageShown->show();
    }
}
