/*
 * Stands between the login form and the control. The form's login, logout and language calls go up
 * to the owning Coravel, while status texts and the language choice come down to the form. Only
 * forgetRecorder bypasses the control's own methods and works on the device layer's registry.
 */
#include "app/LoginParentWidget.h"

#include "app/Coravel.h"
#include "app/LoginWidget.h"
#include "common/AppFolder.h"
#include "device/DeviceManager.h"
#include "device/DeviceRegistry.h"

#include "ui_LoginParentWidget.h"

#include <QPainter>
#include <QPixmap>

LoginParentWidget::LoginParentWidget(Coravel* owner)
    : QWidget(owner), ui(new Ui::LoginParentWidget), m_owner(owner)
{
    ui->setupUi(this);
    m_loginForm = new LoginWidget(this);
    m_loginForm->show();
}

LoginParentWidget::~LoginParentWidget()
{
    // Deleting a child widget also takes it off its parent's list, so QWidget's destructor does
    // not delete the form a second time.
    delete m_loginForm;
    delete ui;
}

// The form and the picture are centred in the backdrop itself, which covers
// the control: centring on the screen put them outside a control smaller
// than the screen, such as the standalone window.
QPoint LoginParentWidget::centredIn(const QSize& inner) const
{
    // An 800 wide backdrop puts a 400 wide form at x = 200. A larger inner size gives a negative
    // offset, so it overhangs on both sides.
    return QPoint((width() - inner.width()) / 2, (height() - inner.height()) / 2);
}

// The picture is centred anew at each paint, but the form moves only when this is called, so a new
// size needs another call.
void LoginParentWidget::centreLoginForm()
{
    if (m_loginForm)
        m_loginForm->move(centredIn(m_loginForm->size()));
}

void LoginParentWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!painter.isActive())
        return;
    const QPixmap picture(imagePath(QStringLiteral("login.png")));
    if (!picture.isNull())
        painter.drawPixmap(centredIn(picture.size()), picture);
}

void LoginParentWidget::showStatus(int status, int unused, const QString& text)
{
    if (m_loginForm)
        m_loginForm->showStatus(status, unused, text);
}

void LoginParentWidget::setLanguage(int language)
{
    if (m_loginForm)
        m_loginForm->setLanguageIndex(language);
}

void LoginParentWidget::changeLanguage(int language)
{
    if (m_owner)
        m_owner->setLanguage(language);
}

int LoginParentWidget::login(const QString& user, const QString& password)
{
    if (!m_owner)
        return -1;
    return m_owner->LoginCoravel(user, password);
}

void LoginParentWidget::logout()
{
    if (m_owner)
        m_owner->logout();
}

void LoginParentWidget::forgetRecorder()
{
    DeviceManager* layer = DeviceManager::instance();
    if (!m_owner || !layer || !layer->registry())
        return;
    // The entry is looked up by the control's current host, so that must still be the recorder
    // whose login failed.
    layer->registry()->removeDevice(m_owner->host());
}

void LoginParentWidget::markLoginUnderWay()
{
    if (m_loginForm)
        m_loginForm->markLoginUnderWay();
}

void LoginParentWidget::showRefusedPassword(const QString& user)
{
    if (m_loginForm)
        m_loginForm->showRefusedPassword(user);
}
