#ifndef LOGINWIDGET_H
#define LOGINWIDGET_H

#include <QWidget>

#include <functional>

class LoginParentWidget;
class QUrl;

namespace Ui {
class LoginWidget;
}

// The login form: user name, password, language and the installer link.
// Shows the login's progress from the device statuses the control passes
// on, and logs the recorder out again after a failure.
class LoginWidget : public QWidget {
    Q_OBJECT
public:
    explicit LoginWidget(LoginParentWidget* owner);
    ~LoginWidget() override;

    void showStatus(int status, int unused, const QString& text);
    void retranslate();
    void setLanguageIndex(int index);
    void markLoginUnderWay();
    bool isLoginUnderWay() const { return m_loginUnderWay; }
    // The text of a refused password, the user name filled in and the
    // password to be typed again.
    void showRefusedPassword(const QString& user);

    // The address of the installer download.
    static QString installerUrl();
    // Opens an address in the system's browser; tests replace it (empty
    // restores the browser).
    using UrlOpener = std::function<bool(const QUrl& url)>;
    static void setUrlOpener(UrlOpener opener);

public slots:
    void onLoginBtnClicked();
    void onDownloadClicked();
    void LangCmbBoxValueChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Ui::LoginWidget* ui;
    LoginParentWidget* m_owner;
    bool m_loginUnderWay = false;
};

#endif // LOGINWIDGET_H
