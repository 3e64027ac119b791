// Every window read whole, in Chinese and in English, with the program's own
// font: no text cut by its widget, no widget past its window.
#include "tests/support/LivePageFixture.h"
#include "tests/support/TextFit.h"

#include "app/LoginParentWidget.h"
#include "app/LoginWidget.h"
#include "common/CSystemConfig.h"
#include "common/ProgramFont.h"
#include "common/QCoravelMessageBox.h"
#include "config/PasswordWarningDlg.h"

#include <QApplication>
#include <QtTest>

class TestTextFit : public QObject {
    Q_OBJECT
private slots:
    void loginForm_data() { addLanguages(); }
    void loginForm();
    void messageBoxes_data();
    void messageBoxes();
    void mainWindow_data() { addLanguages(); }
    void mainWindow();
};

void TestTextFit::loginForm()
{
    QFETCH(int, language);
    Coravel control;
    control.resize(600, 482);
    control.InitCoravel(QStringLiteral("http://192.168.1.88/"));
    control.loginScreen()->setLanguage(language);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    Findings found;
    found.look(&control);
    // The statuses the form shows under its fields.
    for (int status : {1, 2, 4, 5}) {
        control.loginScreen()->loginForm()->showStatus(status, 0, QString());
        found.look(&control, QStringLiteral("status %1").arg(status));
    }
    QVERIFY2(found.empty(), found.report().constData());
}

void TestTextFit::messageBoxes_data()
{
    addLanguages();
}

// A hint and a question, short and long, each sized to its text.
void TestTextFit::messageBoxes()
{
    QFETCH(int, language);
    Coravel control;
    control.InitCoravel(QStringLiteral("http://192.168.1.88/"));
    control.setLanguage(language);
    const char* texts[][2] = {
        {"Coravel", "No operation permission!"},
        {"RecordWnd", "Stop playback and start downloading videos?"},
        {"QSysCnfPeripheralSetting", "Formating will Erase All Data in Selected Partition,Sure to Format?"},
        {"QSysCnfPage", "Please Login Device First!"},
    };
    Findings found;
    for (bool question : {false, true}) {
        for (const auto& t : texts) {
            QCoravelMessageBox box;
            box.setTitle(QCoreApplication::translate("Coravel", "Hint"));
            box.setMessage(QCoreApplication::translate(t[0], t[1]));
            box.showCancel(question);
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            found.look(&box, QString::fromLatin1(question ? "question" : "hint"));
        }
    }
    QVERIFY2(found.empty(), found.report().constData());
}

// The tool bar, the live page with its device list and console, the default
// password warning, the About box and the local settings page.
void TestTextFit::mainWindow()
{
    QFETCH(int, language);
    LivePageFixture f(kTextFitProfile, QSize(1280, 800), language);
    QVERIFY(f.ready);
    Findings found;
    PasswordWarningDlg* warning = f.control->passwordWarning();
    QVERIFY(QTest::qWaitFor([&] { return warning && warning->isVisible(); }, 5000));
    found.look(warning);
    warning->hide();
    found.look(f.control, QStringLiteral("live"));

    f.control->onTabClicked(Coravel::kTabAbout);
    found.look(f.control->messageBox(), QStringLiteral("about"));
    f.control->messageBox()->close();

    f.control->onTabClicked(Coravel::kTabConfig);
    QVERIFY(f.control->localSettingsTab()->isVisible());
    found.look(f.control, QStringLiteral("local settings"));
    QVERIFY2(found.empty(), found.report().constData());
}

CORAVEL_TEXT_FIT_MAIN(TestTextFit)

#include "tst_textfit.moc"
