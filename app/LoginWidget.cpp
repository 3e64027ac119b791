/*
 * Collects the user name, password and language and lets one login run at a time. A login goes
 * from the button or the Enter key through the owner to the control, and its outcome comes back
 * through showStatus, which may happen before the login call returns. The flag m_loginUnderWay
 * links the two: it is set when a login starts and cleared by the statuses showStatus handles.
 * After a failure or a logout, showStatus also makes the owner log out and forget the recorder.
 */
#include "app/LoginWidget.h"

#include "app/LoginParentWidget.h"
#include "common/AppSettings.h"
#include "common/DebugLog.h"
#include "common/UiHelpers.h"

#include "ui_LoginWidget.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QUrl>

namespace {

// Shared by all login forms of the process; while it is empty, the desktop's own handler opens the
// address.
LoginWidget::UrlOpener g_urlOpener;

// Simplified Chinese, written in Chinese.
QString chineseLanguageName()
{
    return QString::fromUtf8(u8"\u7b80\u4f53\u4e2d\u6587");
}

// Both edits refuse Chinese text: the CJK radicals, symbols, kana and
// ideographs, the compatibility ideographs, the full-width forms that
// Chinese input methods type, and the supplementary ideograph planes.
// All of ASCII stays allowed.
const char* const kNoChinesePattern =
    "^[^\\x{2E80}-\\x{9FFF}\\x{F900}-\\x{FAFF}\\x{FF00}-\\x{FFEF}\\x{20000}-\\x{3FFFF}]*$";

} // namespace

LoginWidget::LoginWidget(LoginParentWidget* owner)
    : QWidget(owner), ui(new Ui::LoginWidget), m_owner(owner)
{
    ui->setupUi(this);
    ui->m_PasswordlineEdit->setEchoMode(QLineEdit::Password);

    setBackgroundColour(this, QColor(239, 248, 229));

    ui->m_lblUserName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui->m_lblPassword->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    QFont titleFont = ui->m_lblTextTitle->font();
    titleFont.setPointSize(15);
    titleFont.setWeight(75);
    ui->m_lblTextTitle->setFont(titleFont);
    QPalette titlePalette = ui->m_lblTextTitle->palette();
    titlePalette.setColor(QPalette::WindowText, QColor(231, 99, 17));
    ui->m_lblTextTitle->setPalette(titlePalette);

    // The position in this list is the language number handed to changeLanguage, so the order must
    // stay Chinese 0, English 1. The list is filled before its signal is connected below, so
    // building the form does not switch the control's language.
    ui->m_LangCmbBox->addItem(chineseLanguageName());
    ui->m_LangCmbBox->addItem(tr("English"));
    ui->m_LangCmbBox->setCurrentIndex(0);
    retranslate();

    setButtonImages(ui->m_LoginBtn, QStringLiteral("btnCommon.png"),
                    QStringLiteral("btnCommonA.png"), QStringLiteral("btnCommonA.png"));
    setButtonImages(ui->m_DownloadBtn, QStringLiteral("btnCommon.png"),
                    QStringLiteral("btnCommonA.png"), QStringLiteral("btnCommonA.png"));

    connect(ui->m_LoginBtn, SIGNAL(clicked()), this, SLOT(onLoginBtnClicked()));
    connect(ui->m_DownloadBtn, SIGNAL(clicked()), this, SLOT(onDownloadClicked()));
    connect(ui->m_LangCmbBox, SIGNAL(currentIndexChanged(int)), this,
            SLOT(LangCmbBoxValueChanged()));

    ui->m_UserNamelineEdit->setMaxLength(31);
    ui->m_PasswordlineEdit->setMaxLength(31);
    // One validator serves both edits and belongs to the form. The pattern also matches an empty
    // text, so a field can be cleared while typing; onLoginBtnClicked is what refuses empty
    // fields.
    auto* validator = new QRegularExpressionValidator(
        QRegularExpression(QString::fromLatin1(kNoChinesePattern)), this);
    ui->m_UserNamelineEdit->setValidator(validator);
    ui->m_PasswordlineEdit->setValidator(validator);
}

LoginWidget::~LoginWidget()
{
    delete ui;
}

void LoginWidget::onLoginBtnClicked()
{
    // The Enter key comes here as well, so this check stops a second login from either source.
    if (m_loginUnderWay)
        return;
    const QString user = ui->m_UserNamelineEdit->text();
    const QString password = ui->m_PasswordlineEdit->text();
    if (user.isEmpty()) {
        ui->m_lblTextInfo->setText(tr("The username can not be empty"));
        return;
    }
    if (password.isEmpty()) {
        ui->m_lblTextInfo->setText(tr("The password can not be empty"));
        return;
    }
    if (!m_owner)
        return;
    ui->m_lblTextInfo->setText(tr("connecting..."));
    // Marked before the call: a login that fails at once reports through
    // showStatus right inside it and must leave the button usable.
    m_loginUnderWay = true;
    m_owner->login(user, password);
}

// Leaves the form as the button would, but starts no login itself: the caller does that, and
// showStatus later clears the mark.
void LoginWidget::markLoginUnderWay()
{
    ui->m_lblTextInfo->setText(tr("connecting..."));
    m_loginUnderWay = true;
}

void LoginWidget::showRefusedPassword(const QString& user)
{
    ui->m_UserNamelineEdit->setText(user);
    ui->m_PasswordlineEdit->clear();
    ui->m_PasswordlineEdit->setFocus();
    // Besides showing the error, this status clears the mark and makes the owner log out and
    // forget the recorder, so the next attempt starts from the beginning.
    showStatus(5, 0, QString()); // the status of a wrong user name or password
}

void LoginWidget::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        onLoginBtnClicked();
        return;
    // Escape is swallowed here and does not reach the base class's handling.
    case Qt::Key_Escape:
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void LoginWidget::LangCmbBoxValueChanged()
{
    // The index is -1 when the box has no current item, which is no language.
    const int index = ui->m_LangCmbBox->currentIndex();
    if (index < 0)
        return;
    if (m_owner)
        m_owner->changeLanguage(index);
    // Must follow changeLanguage, because tr() looks up each text in the translation installed at
    // the moment of the call.
    retranslate();
}

void LoginWidget::retranslate()
{
    ui->m_lblTextTitle->setText(tr("Network Video Recorder"));
    ui->m_lblUserName->setText(tr("UserName"));
    ui->m_lblPassword->setText(tr("Password"));
    ui->m_LoginBtn->setText(tr("Login"));
    ui->m_DownloadBtn->setText(tr("Install Control"));
    // The items are renamed in place instead of being added again, so the current index stays and
    // no further language change is triggered. The constructor fills both items before its first
    // call.
    if (ui->m_LangCmbBox->count() == 2) {
        ui->m_LangCmbBox->setItemText(0, chineseLanguageName());
        ui->m_LangCmbBox->setItemText(1, tr("English"));
    }
}

void LoginWidget::setLanguageIndex(int index)
{
    // A new index fires the box's signal and so switches the control's translation through
    // LangCmbBoxValueChanged. Setting the index it already has does nothing, which ends any round
    // trip between form and control.
    ui->m_LangCmbBox->setCurrentIndex(index);
}

QString LoginWidget::installerUrl()
{
    return AppSettings::installerServer() + QStringLiteral("/files/Coravel.exe");
}

void LoginWidget::setUrlOpener(UrlOpener opener)
{
    g_urlOpener = std::move(opener);
}

void LoginWidget::onDownloadClicked()
{
    const QUrl url(installerUrl());
    if (g_urlOpener)
        g_urlOpener(url);
    else
        QDesktopServices::openUrl(url);
}

// Maps a device status to the text on the form and decides whether the session must be dropped: 2,
// 3, 5, 31 and 57 drop it, 1 and 4 keep it.
void LoginWidget::showStatus(int status, int, const QString&)
{
    const char* logText = nullptr;
    QString info;
    bool logOutAgain = false;
    switch (status) {
    case 1:
        info = tr("connecting...");
        logText = "connecting...";
        break;
    case 2:
    case 3:
        info = tr("Connect failed");
        logText = "Connect failed";
        logOutAgain = true;
        break;
    case 4:
        info = tr("Login successfully");
        logText = "Login successfully";
        break;
    case 5:
    case 31:
        info = tr("Username or password is error");
        logText = "Username or password is error";
        logOutAgain = true;
        break;
    // No text is set for a logout, so the label is emptied.
    case 57:
        logText = "Logout";
        logOutAgain = true;
        break;
    default:
        // Other statuses return before the label and the mark are touched, so a login under way
        // stays so. It also means logText is set whenever the log line below is reached.
        return;
    }
    ui->m_lblTextInfo->setText(info);
    m_loginUnderWay = false;
    debugLog(0, "[LoginWidget]login Device is %s", logText);
    if (logOutAgain && m_owner) {
        // So that the next login registers the recorder anew.
        m_owner->logout();
        m_owner->forgetRecorder();
    }
}
