#ifndef CSYSTEMCONFIG_H
#define CSYSTEMCONFIG_H

#include "common/LocalConfig.h"

#include <QWidget>

namespace Ui {
class CSystemConfig;
}

// The "Config" tab: holds the master copy of the local settings. Its page,
// where the user edits them, comes with the local settings.
class CSystemConfig : public QWidget {
    Q_OBJECT
public:
    explicit CSystemConfig(QWidget* parent);
    ~CSystemConfig() override;

    void getLocalConfig(SYSCNF_LOCAL_CONFIG_INFO* out) const;
    void relayout();

private:
    Ui::CSystemConfig* ui;
    SYSCNF_LOCAL_CONFIG_INFO m_config;
};

#endif // CSYSTEMCONFIG_H
