#ifndef CSYSTEMCONFIG_H
#define CSYSTEMCONFIG_H

#include "common/LocalConfig.h"

#include <QWidget>

class QLabel;
class QLocalConfig;
class QSysConfigLabel;

namespace Ui {
class CSystemConfig;
}

// The "Config" tab: holds the master copy of the local settings and shows
// the page where the user edits them, behind its one navigation label.
class CSystemConfig : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLocalConfigId = 17;

    explicit CSystemConfig(QWidget* parent);
    ~CSystemConfig() override;

    void getLocalConfig(SYSCNF_LOCAL_CONFIG_INFO* out) const;
    // The page's save stores its record here.
    void setLocalConfig(const SYSCNF_LOCAL_CONFIG_INFO* info);
    void relayout();

    QLocalConfig* page() const { return m_localConfig; }
    QSysConfigLabel* label() const { return m_label; }

protected:
    void customEvent(QEvent* event) override;

private:
    void selectLabel(int id);

    QLocalConfig* m_localConfig;
    QWidget* m_pageShown;
    QSysConfigLabel* m_label;
    QSysConfigLabel* m_labelShown;
    QLabel* m_separator;
    SYSCNF_LOCAL_CONFIG_INFO m_config;
    Ui::CSystemConfig* ui;
};

#endif // CSYSTEMCONFIG_H
