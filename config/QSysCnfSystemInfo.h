#ifndef QSYSCNFSYSTEMINFO_H
#define QSYSCNFSYSTEMINFO_H

#include "config/AppQrCode.h"
#include "config/QSysCnfPage.h"

class CNVRConfig;
class QLabel;

namespace Ui {
class QSysCnfSystemInfo;
}

// Page 13, "Information", of the configuration window (tab "System"): the
// recorder's model, cloud identifier, serial number and versions from reply
// 3000, two fixed texts, and the QR code of the app download with the
// recorder's cloud login, drawn only while the window knows the cloud
// password (reply 2515, which the window asks for first). Read only.
class QSysCnfSystemInfo : public QSysCnfPage {
    Q_OBJECT
public:
    // The most of a cloud identifier the login text takes.
    static constexpr int kMaxCloudId = 63;

    QSysCnfSystemInfo(int pageId, CNVRConfig* window);
    ~QSysCnfSystemInfo() override;

    void initLayout() override;
    // Reply 3000, from the window's dispatcher; the text stays the caller's.
    void parseConfigXml(const char* xml);

    // The QR code's address from the cloud login, painted.
    void buildAppQrUrl(const char* cloudId, const char* cloudPassword);
    // "admin:password@cloudId" scrambled; its length (see AppQrCode).
    int scrambleCloudLogin(const char* cloudId, const char* user, const char* password,
                           char (&output)[AppQrCode::kScrambleCapacity]);
    // A failed encoding hides the tip and the picture.
    void paintQrCode(QString text);

    QLabel* qrPicture() const;
    QLabel* qrTip() const;

private:
    void showCloudId(const QString& cloudId);

    Ui::QSysCnfSystemInfo* ui;
};

#endif // QSYSCNFSYSTEMINFO_H
