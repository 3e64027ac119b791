#ifndef CORAVEL_H
#define CORAVEL_H

#include "qaxbindable.h"

#include <QMutex>
#include <QString>
#include <QTranslator>
#include <QWidget>

struct AUX_RESPONSE_INFO;
struct SYSCNF_LOCAL_CONFIG_INFO;

namespace Ui {
class CoravelClass;
}

// The control: the recorder's whole client in one widget. It takes the
// recorder's address, shows the login screen, logs in, builds the pages
// behind the tool bar and receives every device event.
class Coravel : public QWidget, public QAxBindable {
    Q_OBJECT
public:
    explicit Coravel(QWidget* parent = nullptr);
    ~Coravel() override;

    // The one control that device code and pages reach (set by LoginCoravel).
    static Coravel* instance();

    QAxAggregated* createAggregate() override;

    int LoginCoravel(QString user, QString password);
    void getLocalConfig(SYSCNF_LOCAL_CONFIG_INFO* out);
    QString host() const { return m_host; }

public slots:
    int InitCoravel(QString strUrl);
    void DestroyCoravel();
    QString GetCtrlVersion();
    void onParseRemtoeConfigXml(AUX_RESPONSE_INFO* pInfo);

private:
    Ui::CoravelClass* ui = nullptr;
    QString m_host;
    QTranslator m_translator;
    QMutex m_patrolLock;
    bool m_destroying = false;
};

#endif // CORAVEL_H
