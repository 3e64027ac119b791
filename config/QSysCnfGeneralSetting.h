#ifndef QSYSCNFGENERALSETTING_H
#define QSYSCNFGENERALSETTING_H

#include "config/QSysCnfPage.h"

#include <QByteArray>
#include <QString>

#include <memory>

class CNVRConfig;
namespace Ui {
class QSysCnfGeneralSetting;
}

// Page 1, "General", of the configuration window (tab "General"): the
// recorder's menu transparency, device ID (read only), output resolution
// out of the ones the recorder lists, and its start-up wizard, read from
// reply 2500 and written with 2520. The recorder's language is kept from
// the reply and written back as it came.
class QSysCnfGeneralSetting : public QSysCnfPage {
    Q_OBJECT
public:
    QSysCnfGeneralSetting(int pageId, CNVRConfig* window);
    ~QSysCnfGeneralSetting() override;

    void initLayout() override;
    // Reply 2500, from the window's dispatcher; the text stays the caller's.
    void parseConfigXml(const char* xml);
    // Refills the resolution combo from a list with a comma after each entry.
    void fillResolutionList(const char* list);
    QByteArray language() const { return m_language; }

public slots:
    void onSaveBtnClicked();

private:
    void fillResolutions(const QStringList& resolutions);
    void selectResolution();

    std::unique_ptr<Ui::QSysCnfGeneralSetting> ui;
    QByteArray m_language;
    QString m_resolution;
};

#endif // QSYSCNFGENERALSETTING_H
