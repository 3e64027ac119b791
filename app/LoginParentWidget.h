#ifndef LOGINPARENTWIDGET_H
#define LOGINPARENTWIDGET_H

#include <QWidget>

class Coravel;
class LoginWidget;

namespace Ui {
class LoginParentWidget;
}

// The login screen: a backdrop over the whole control that paints its
// picture and holds the login form.
class LoginParentWidget : public QWidget {
    Q_OBJECT
public:
    explicit LoginParentWidget(Coravel* owner);
    ~LoginParentWidget() override;

    void centreLoginForm();
    void showStatus(int status, int unused, const QString& text);
    // Sets the form's language choice (0 Chinese, 1 English).
    void setLanguage(int language);
    // Switches the control's translation.
    void changeLanguage(int language);
    int login(const QString& user, const QString& password);
    void logout();
    // The recorder's key is removed from the registry after a failed login.
    void forgetRecorder();
    // A login was started without the form's button (standalone start).
    void markLoginUnderWay();
    // The recorder refused the password of the session that just ended.
    void showRefusedPassword(const QString& user);

    LoginWidget* loginForm() const { return m_loginForm; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint centredIn(const QSize& inner) const;

    Ui::LoginParentWidget* ui;
    LoginWidget* m_loginForm = nullptr;
    Coravel* m_owner;
};

#endif // LOGINPARENTWIDGET_H
