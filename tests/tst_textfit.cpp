// Every window read whole, in Chinese and in English, with the program's own
// font: no text cut by its widget, no widget past its window.
#include "tests/support/LivePageFixture.h"
#include "tests/support/RecordingSettings.h"
#include "tests/support/TextFit.h"

#include "app/LoginParentWidget.h"
#include "app/LoginWidget.h"
#include "common/CSystemConfig.h"
#include "common/ProgramFont.h"
#include "common/QCoravelMessageBox.h"
#include "common/QLocalConfig.h"
#include "config/PasswordWarningDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

class TestTextFit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void findsWhatItsWidgetCuts_data();
    void findsWhatItsWidgetCuts();
    void loginForm_data() { addLanguages(); }
    void loginForm();
    void messageBoxes_data();
    void messageBoxes();
    void mainWindow_data() { addLanguages(); }
    void mainWindow();
    void folderPicker_data();
    void folderPicker();

private:
    QTemporaryDir m_settings;
};

// Qt's folder dialog keeps its column widths and side bar in the user's
// settings: a folder of the test's own, so that no earlier run (and no
// user's own widths) decides what this one sees.
void TestTextFit::initTestCase()
{
    QVERIFY(m_settings.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
}

void TestTextFit::findsWhatItsWidgetCuts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("finding"); // what the finding says before its figures; empty: none
    QTest::newRow("label too low") << "label" << QSize(120, 7) << R"(QWidget/probe (QLabel) "Password" (height))";
    QTest::newRow("label high enough") << "label" << QSize(120, 20) << QString();
    QTest::newRow("button too low") << "button" << QSize(100, 9) << R"(QWidget/probe (QPushButton) "Format" (height))";
    QTest::newRow("button high enough") << "button" << QSize(100, 26) << QString();
    QTest::newRow("line edit too narrow") << "edit" << QSize(40, 24)
                                          << R"(QWidget/probe (QLineEdit) "192.168.1.88" (text))";
    QTest::newRow("read-only line edit too narrow")
        << "read-only edit" << QSize(40, 24) << R"(QWidget/probe (QLineEdit) "192.168.1.88" (text))";
    QTest::newRow("line edit too low") << "edit" << QSize(200, 8)
                                       << R"(QWidget/probe (QLineEdit) "192.168.1.88" (text height))";
    QTest::newRow("line edit wide enough") << "edit" << QSize(200, 24) << QString();
    // What a user typed scrolls in its field, as in any editor.
    QTest::newRow("typed text too narrow") << "typed edit" << QSize(40, 24) << QString();
}

// The measures of the check itself, on a window of one widget.
void TestTextFit::findsWhatItsWidgetCuts()
{
    QFETCH(QString, kind);
    QFETCH(QSize, size);
    QFETCH(QString, finding);
    QWidget window;
    window.resize(300, 100);
    QWidget* probe;
    if (kind == QLatin1String("label")) {
        probe = new QLabel(QStringLiteral("Password"), &window);
    } else if (kind == QLatin1String("button")) {
        probe = new QPushButton(QStringLiteral("Format"), &window);
    } else {
        auto* edit = new QLineEdit(QStringLiteral("192.168.1.88"), &window);
        edit->setReadOnly(kind.startsWith(QLatin1String("read-only")));
        edit->setModified(kind.startsWith(QLatin1String("typed")));
        probe = edit;
    }
    probe->setObjectName(QStringLiteral("probe"));
    probe->setGeometry(QRect(QPoint(10, 10), size));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QStringList found = TextFit::findings(&window);
    if (finding.isEmpty()) {
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        return;
    }
    QCOMPARE(found.size(), 1);
    const QRegularExpression figures(QStringLiteral("^(.*): needs (\\d+) px, has (\\d+) px$"));
    const QRegularExpressionMatch m = figures.match(found.first());
    QVERIFY2(m.hasMatch(), qPrintable(found.first()));
    QCOMPARE(m.captured(1), finding);
    QVERIFY(m.captured(2).toInt() > m.captured(3).toInt());
}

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

// A hint and a question, short and long, each sized to its text; a folder
// wider than the screen in "Save Path" wraps on it.
void TestTextFit::messageBoxes()
{
    QFETCH(int, language);
    Coravel control;
    control.InitCoravel(QStringLiteral("http://192.168.1.88/"));
    control.setLanguage(language);
    QString folder = QStringLiteral("/media/usb-disk/recordings");
    while (folder.size() < 600)
        folder += QStringLiteral("/site_north_building_b");
    const QStringList texts = {
        QCoreApplication::translate("Coravel", "No operation permission!"),
        QCoreApplication::translate("RecordWnd", "Stop playback and start downloading videos?"),
        QCoreApplication::translate("QSysCnfPeripheralSetting",
                                    "Formating will Erase All Data in Selected Partition,Sure to Format?"),
        QCoreApplication::translate("QSysCnfPage", "Please Login Device First!"),
        QCoreApplication::translate("VideoForm", "Save Path: %1").arg(folder + "/192.168.1.88/CH_01/20240307/"),
    };
    Findings found;
    for (bool question : {false, true}) {
        for (const QString& text : texts) {
            QCoravelMessageBox box;
            box.setTitle(QCoreApplication::translate("Coravel", "Hint"));
            box.setMessage(text);
            box.showCancel(question);
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            found.look(&box, QString::fromLatin1(question ? "question" : "hint"));
            QVERIFY2(box.screen()->geometry().contains(box.frameGeometry()), qPrintable(text));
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

void TestTextFit::folderPicker_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("texts"); // its labels, then its buttons
    QTest::newRow("zh") << int(Chinese)
                        << QStringList{QString::fromUtf8("查找范围："), QString::fromUtf8("目录："),
                                       QString::fromUtf8("文件类型："), QString::fromUtf8("选择(&C)"),
                                       QString::fromUtf8("取消")};
    QTest::newRow("en") << int(English)
                        << QStringList{"Look in:", "Directory:", "Files of type:", "&Choose", "Cancel"};
}

// The Local Config page's "Browse": Qt's own folder dialog as the program
// shows it, in the window's language, every text whole.
void TestTextFit::folderPicker()
{
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    const RecordingSettings settings;
    QVERIFY(settings.ok());
    const QStringList folders{QStringLiteral("Download"), QStringLiteral("Picture"), QStringLiteral("Video")};
    for (const QString& folder : folders)
        QVERIFY(QDir(settings.folder()).mkpath(folder));
    LivePageFixture f(kTextFitProfile, QSize(1280, 800), language);
    QVERIFY(f.ready);
    f.control->passwordWarning()->hide();
    f.control->onTabClicked(Coravel::kTabConfig);
    auto* browse = f.control->localSettingsTab()->page()->findChild<QPushButton*>(QStringLiteral("m_btnScreenShot"));
    QVERIFY(browse);

    // Read while the dialog runs its own loop, then cancelled; whatever
    // else opens is closed, so that the click returns.
    Findings found;
    QStringList shown;
    bool seen = false;
    bool listed = false;
    int tries = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog || !dialog->isVisible()) {
            if (++tries > 200 && modal)
                modal->close();
            return;
        }
        probe.stop();
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        listed = QTest::qWaitFor(
            [&] { return tree && tree->model()->rowCount(tree->rootIndex()) == folders.size(); }, 5000);
        for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
            if (auto* label = dialog->findChild<QLabel*>(QLatin1String(name)))
                shown << label->text();
        if (auto* box = dialog->findChild<QDialogButtonBox*>())
            for (QAbstractButton* b : box->buttons())
                shown << b->text();
        found.look(dialog, QStringLiteral("folder picker"));
        seen = true;
        dialog->reject();
    });
    probe.start(50);
    browse->click();
    QVERIFY(seen);
    QVERIFY(listed);
    QCOMPARE(shown, texts);
    CORAVEL_VERIFY_FITS(found);
}

CORAVEL_TEXT_FIT_MAIN(TestTextFit)

#include "tst_textfit.moc"
