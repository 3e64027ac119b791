/*
 * Fills a page of read-only fields from reply 3000 and draws a QR code beside them. parseConfigXml
 * copies the attributes it knows into the edits and hands the cloud identifier to showCloudId,
 * which asks the window for the cloud password. With a password the path runs on through
 * buildAppQrUrl to paintQrCode; without one the picture and its tip are hidden. The picture takes
 * its size from the label, so initLayout has to run before the first reply is shown.
 */
#include "config/QSysCnfSystemInfo.h"

#include "common/AppSettings.h"
#include "common/DebugLog.h"
#include "common/UiHelpers.h"
#include "config/CNVRConfig.h"
#include "config/SystemInfoFormat.h"
#include "config/Utf8Field.h"

#include "ui_QSysCnfSystemInfo.h"

#include <QLoggingCategory>

// A reply the page could not read: a developer's trace, not a line of the debug log.
Q_LOGGING_CATEGORY(lcInfoPage, "korvana.config.info", QtInfoMsg)

QSysCnfSystemInfo::QSysCnfSystemInfo(int pageId, CNVRConfig* window)
    : QSysCnfPage(pageId, window), ui(new Ui::QSysCnfSystemInfo)
{
    ui->setupUi(this);
    ui->m_SplitLine1->setText(QString());
    ui->m_SplitLine2->setText(QString());
    for (QLabel* bold : {ui->m_labelBaseInfo, ui->m_labelMobilSurveillance, ui->m_labelQRcodeTip}) {
        QFont font = bold->font();
        font.setWeight(75);
        bold->setFont(font);
    }
    // Hidden from the start, since tip and picture mean nothing until showCloudId has both an
    // identifier and a password.
    ui->m_labelQRcodeTip->hide();
    ui->label->hide();
    const QList<QLabel*> labels = {ui->m_labelProductModel, ui->m_labelCloudIDNum,
                                   ui->m_labelProductSerialNum, ui->m_labelSoftVersion,
                                   ui->m_labelHardVersion, ui->m_labelMoreData,
                                   ui->m_labelWeChatKorvana};
    for (QLabel* label : labels)
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QList<QLineEdit*> edits = {ui->m_lineEditProductModel, ui->m_lineEditCloudIDNum,
                                     ui->m_lineEditProductSerialNum, ui->m_lineEditSoftVersion,
                                     ui->m_lineEditHardVersion, ui->m_lineEditMoreData,
                                     ui->m_lineEditWeChatKorvana};
    for (QLineEdit* edit : edits)
        edit->setReadOnly(true);
    ui->m_lineEditMoreData->setText(AppSettings::moreInfoAddress());
    ui->m_lineEditWeChatKorvana->setText(QStringLiteral("Korvana"));
    for (QLineEdit* edit : edits)
        edit->setEnabled(false);
    hide();
}

QSysCnfSystemInfo::~QSysCnfSystemInfo()
{
    // Frees just the struct of pointers; the widgets are children of this page and go with it.
    delete ui;
}

void QSysCnfSystemInfo::initLayout()
{
    setBackgroundColour(ui->m_SplitLine1, QColor(180, 180, 180));
    setBackgroundColour(ui->m_SplitLine2, QColor(180, 180, 180));
    ui->m_labelQRcodeTip->setText(tr("Scan QR code Download APP,\nget the device ID"));
    const QRect tip = ui->m_labelQRcodeTip->geometry();
    // QRect::right() is the last column inside the tip, so a tip at x 100 and 50 wide ends at 149
    // and the picture starts at 159. The 120 by 120 set here is the size paintQrCode draws for.
    ui->label->setGeometry(tip.right() + 10, ui->m_SplitLine2->y() + 25, 120, 120);
}

QLabel* QSysCnfSystemInfo::qrPicture() const
{
    return ui->label;
}

QLabel* QSysCnfSystemInfo::qrTip() const
{
    return ui->m_labelQRcodeTip;
}

void QSysCnfSystemInfo::parseConfigXml(const char* xml)
{
    if (!windowDevice())
        return;
    const SystemInfoReply reply = SystemInfoFormat::read(xml);
    if (!reply.valid) {
        qCDebug(lcInfoPage, "reply 3000: the information page cannot read it");
        return;
    }
    // An attribute the reply lacks leaves its edit as it was, and an unknown name is passed over.
    for (const auto& a : reply.attributes) {
        if (a.first == "ProductModel")
            ui->m_lineEditProductModel->setText(a.second);
        else if (a.first == "SerialNumber")
            ui->m_lineEditProductSerialNum->setText(a.second);
        else if (a.first == "SoftwareVersion")
            ui->m_lineEditSoftVersion->setText(a.second);
        else if (a.first == "HardwareVersion")
            ui->m_lineEditHardVersion->setText(a.second);
        else if (a.first == "CloudID")
            showCloudId(a.second);
    }
}

void QSysCnfSystemInfo::showCloudId(const QString& text)
{
    // The login text takes at most 63 bytes of it; the edit shows what is used.
    char cloudId[kMaxCloudId + 1];
    copyUtf8Field(cloudId, text);
    ui->m_lineEditCloudIDNum->setText(QString::fromUtf8(cloudId));
    const QString password = configWindow()->cloudPassword();
    if (password.isEmpty()) {
        ui->m_labelQRcodeTip->hide();
        ui->label->hide();
        return;
    }
    // Shown before the painting, because paintQrCode hides both again when the encoding fails; the
    // other way round the tip would stay without a picture.
    ui->m_labelQRcodeTip->show();
    ui->label->show();
    buildAppQrUrl(cloudId, password.toUtf8().constData());
}

void QSysCnfSystemInfo::buildAppQrUrl(const char* cloudId, const char* cloudPassword)
{
    // A null part leaves the present picture untouched.
    if (!cloudId || !cloudPassword)
        return;
    paintQrCode(AppQrCode::url(cloudId, cloudPassword, AppSettings::appQr()));
}

// The output is a reference to an array, so sizeof gives the whole kScrambleCapacity; as a plain
// pointer it would give the pointer's size.
int QSysCnfSystemInfo::scrambleCloudLogin(const char* cloudId, const char* user, const char* password,
                                          char (&output)[AppQrCode::kScrambleCapacity])
{
    return AppQrCode::scramble(cloudId, user, password, output, sizeof(output), AppSettings::appQr());
}

void QSysCnfSystemInfo::paintQrCode(QString text)
{
    const QImage image = AppQrCode::paint(text, ui->label->size());
    if (image.isNull()) {
        // An old picture would carry another recorder's login.
        debugLog(0, "QR code of the information page not encoded");
        ui->label->clear();
        ui->label->hide();
        ui->m_labelQRcodeTip->hide();
        return;
    }
    ui->label->setPixmap(QPixmap::fromImage(image));
    ui->label->show();
}
