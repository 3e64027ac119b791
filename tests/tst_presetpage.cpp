// The preset page and its dialogs: rows from the camera's list, call,
// delete, add or overwrite, and the watch position.
#include "common/QCoravelMessageBox.h"
#include "device/DeviceManager.h"
#include "ptz/AddPresetDlg.h"
#include "ptz/PTZPresetWidget.h"
#include "ptz/PtzModalBox.h"
#include "ptz/WatchPresetDlg.h"
#include "tests/PtzTestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QValidator>
#include <QtTest>

namespace {

// Compared byte for byte, so the line breaks count. The page sends this query after an accepted
// setpreset; the tests for a refused preset and for a missing device expect it to be absent.
const QByteArray kListQuery = "<xml>\n<cmd>GetPresetList</cmd>\n</xml>";

} // namespace

// Drives the page and its two dialogs through their real buttons and checks the commands that
// reach the sender. QtTest runs init() and cleanup() around each test function and each data row,
// so the page and the recorded texts are fresh every time, while the device manager and m_channel
// last for the whole run. A test that changes m_channel relies on init() to put the protocol back.
class TestPresetPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void rowsFromTheList_data();
    void rowsFromTheList();
    void callAndDeleteTheSelectedRow();
    void chineseRowsStillNameTheirPreset();
    void nothingSelectedGivesTheHint();
    void withoutDeviceNothingIsSent();

    void addByNumber();
    void addByName();
    void emptyNameStaysOpen();
    void overwriteAsksFirst();
    void refusedPresetAddsNoRow();
    void enterStoresEscapeStays();
    void nameFieldRefuses_data();
    void nameFieldRefuses();
    void addDialogLayout();

    void watchRowsAndMark();
    void watchMarkIsExact();
    void watchSetAndDelete();
    void watchSetNeedsASelection();

private:
    // ClearAndSelect leaves exactly the given row selected. Going through the selection model does
    // not move the view's current index, as a mouse click would.
    void select(QListView* view, int row)
    {
        view->selectionModel()->select(view->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    }
    // The widgets are found by object name, and a name that no longer matches yields null, which
    // the callers dereference without a check. The spellings used in the lookups, such as
    // m_btnPresetDelte and m_btnCancle, must therefore match the widgets exactly.
    QListView* rows() const { return m_page->findChild<QListView*>("m_listView"); }
    QPushButton* pageButton(const char* name) const { return m_page->findChild<QPushButton*>(name); }
    // Some tests use a dialog without clicking the button that opens it, so this getter and
    // watchDlg() must give a usable dialog at any time.
    AddPresetDlg* addDlg() const { return m_page->addPresetDialog(); }
    template <typename T>
    T* inAdd(const char* name) const { return addDlg()->findChild<T*>(name); }
    WatchPresetDlg* watchDlg() const { return m_page->watchPresetDialog(); }
    // Reads the display text of each row, so the watch mark shows up here as a suffix, for example
    // "Preset point:3(watch postion)".
    QStringList watchRows() const
    {
        QStringList out;
        auto* model = watchDlg()->findChild<QListView*>("m_listview")->model();
        for (int i = 0; i < model->rowCount(); ++i)
            out.append(model->index(i, 0).data().toString());
        return out;
    }

    // Handed to the DeviceManager by address. As a member it outlives the manager, which is
    // deleted in cleanupTestCase().
    QObject m_receiver;
    // Qt parent of the page and of the second page in the Chinese test; deleting it deletes both.
    QWidget* m_host = nullptr;
    PTZPresetWidget* m_page = nullptr;
    // Records what is sent, and its result field is the value the senders get back. Tests set it
    // to a negative number to play a camera that refuses.
    SentTexts* m_sent = nullptr;
    // The page gets this record's address, so changing accessProtocol alters the very device it
    // was given. The tests call setDevice() after each such change.
    DeviceRecord m_channel;
};

void TestPresetPage::initTestCase()
{
    // Never started: the senders only need the instance.
    DeviceManager::setInstance(new DeviceManager(&m_receiver));
    makeChannel(&m_channel, 2);
}

void TestPresetPage::cleanupTestCase()
{
    // The instance has to be fetched and deleted before the pointer is reset; resetting first
    // would lose it, and not resetting would leave a dangling pointer.
    delete DeviceManager::instance();
    DeviceManager::setInstance(nullptr);
}

void TestPresetPage::init()
{
    m_host = new QWidget;
    m_page = new PTZPresetWidget(m_host);
    // Qt counts a child widget that is not a window as visible only when its ancestors are shown,
    // so the host is shown before any test checks visibility.
    m_host->show();
    m_sent = new SentTexts;
    // Protocol 0 gives the number box in the add dialog, 1 and 2 give the name field. Without the
    // reset, a test that ran after addByName() would meet the wrong input.
    m_channel.accessProtocol = 0;
}

void TestPresetPage::cleanup()
{
    // The hooks capture locals of their test by reference, so one left installed would write
    // through dead references later. Doing it here also covers a test that a failed QCOMPARE ends
    // early.
    PtzModalBox::setHook(nullptr);
    delete m_sent;
    delete m_host;
}

void TestPresetPage::rowsFromTheList_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("numbers") << QStringList{"1", "2", "3"}
                             << QStringList{"Preset point:1", "Preset point:2", "Preset point:3"};
    // The filter is case sensitive: "s1" and "Door" fall out for a lower-case s or o, "2#" for a #
    // that is not in front. "#4" stays because its # comes first, and "S5" because its S is a
    // capital.
    QTest::newRow("s, o and a later # are passed over")
        << QStringList{"s1", "Door", "2#", "#4", "Gate", "S5"}
        << QStringList{"Preset point:#4", "Preset point:Gate", "Preset point:S5"};
    QTest::newRow("empty") << QStringList() << QStringList();
}

void TestPresetPage::rowsFromTheList()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, rows);
    // Loads another list first, so the row for 9 must disappear when the second list arrives. In
    // the "empty" case this is what proves that the rows are cleared.
    VEC_PTZPRESET list = presetList({"9"});
    m_page->setPresets(list);
    list = presetList(entries);
    m_page->setPresets(list);
    QCOMPARE(m_page->rowTexts(), rows);
    // The stored list is unfiltered: six entries in the second case give three rows, yet presets()
    // still holds six.
    QCOMPARE(m_page->presets().size(), entries.size());
    // The page's own copy given back keeps it.
    m_page->setPresets(const_cast<VEC_PTZPRESET&>(m_page->presets()));
    // The argument just passed refers to the page's stored list itself. If setPresets() cleared
    // its member before reading the argument, both would be empty and the rows gone.
    QCOMPARE(m_page->rowTexts(), rows);
}

void TestPresetPage::callAndDeleteTheSelectedRow()
{
    VEC_PTZPRESET list = presetList({"1", "2", "3"});
    m_page->setDevice(&m_channel);
    m_page->setPresets(list);
    select(rows(), 1);
    pageButton("m_btnPresetRun")->click();
    // Checks the full text with its channel prefix, and the handle below. The other tests use
    // commands(), which gives the command without that prefix.
    QCOMPARE(m_sent->texts, QList<QByteArray>{"<channelid>1</channelid>\n" + presetCommand("callpreset", "2")});
    QCOMPARE(m_sent->handles, QList<int>{5});
    m_sent->clear();
    pageButton("m_btnPresetDelte")->click();
    QCOMPARE(m_sent->commands(), QList<QByteArray>{presetCommand("clearpreset", "2")});
    // The row goes away locally once the command is accepted; no new list from the camera is
    // needed.
    QCOMPARE(m_page->rowTexts(), (QStringList{"Preset point:1", "Preset point:3"}));
    // The list is not asked again.
    QCOMPARE(m_sent->texts.size(), 1);
}

void TestPresetPage::chineseRowsStillNameTheirPreset()
{
    QTranslator zh;
    // Needs coravel_zh.qm beside the test executable; without it the test fails here.
    QVERIFY(zh.load(QStringLiteral("coravel_zh.qm"), QCoreApplication::applicationDirPath()));
    QCoreApplication::installTranslator(&zh);
    // A second page is built because m_page was created in init(), before the translator was
    // installed. The rows are also filled while the translator is active, and keep their text
    // after it is removed.
    auto* page = new PTZPresetWidget(m_host);
    VEC_PTZPRESET list = presetList({"2"});
    page->setDevice(&m_channel);
    page->setPresets(list);
    QCoreApplication::removeTranslator(&zh);
    QCOMPARE(page->rowTexts(), QStringList{QString::fromUtf8("\u9884\u7f6e\u70b9:2")});
    auto* view = page->findChild<QListView*>("m_listView");
    select(view, 0);
    page->findChild<QPushButton*>("m_btnPresetRun")->click();
    // The command must carry the bare "2" although the label before the colon is translated, so
    // the preset can't be recovered by cutting off the English prefix.
    QCOMPARE(m_sent->commands(), QList<QByteArray>{presetCommand("callpreset", "2")});
}

void TestPresetPage::nothingSelectedGivesTheHint()
{
    VEC_PTZPRESET list = presetList({"1"});
    m_page->setDevice(&m_channel);
    m_page->setPresets(list);
    for (const char* button : {"m_btnPresetRun", "m_btnPresetDelte"}) {
        pageButton(button)->click();
        // The click returns while the hint is still on screen, so this box doesn't block and needs
        // no hook. Closing it at the end of the pass lets the second button prove that it shows
        // the hint again.
        auto* box = m_page->findChild<QCoravelMessageBox*>();
        QVERIFY(box->isVisible());
        QCOMPARE(box->windowTitle(), QString("Hint"));
        QCOMPARE(box->findChild<QLabel*>("m_labelText")->text(), QString("Please select a preset point"));
        box->close();
    }
    QVERIFY(m_sent->texts.isEmpty());
    QCOMPARE(m_page->rowTexts().size(), 1);
}

void TestPresetPage::withoutDeviceNothingIsSent()
{
    VEC_PTZPRESET list = presetList({"1", "2"});
    m_page->setPresets(list);
    // A row is selected so that the missing device is the only thing in the way. Both buttons then
    // do nothing: no hint, no command, and the row stays after delete.
    select(rows(), 0);
    pageButton("m_btnPresetRun")->click();
    pageButton("m_btnPresetDelte")->click();
    QVERIFY(m_sent->texts.isEmpty());
    QCOMPARE(m_page->rowTexts().size(), 2);
    QVERIFY(!m_page->findChild<QCoravelMessageBox*>()->isVisible());
}

void TestPresetPage::addByNumber()
{
    VEC_PTZPRESET list = presetList({"1", "2"});
    m_page->setDevice(&m_channel);
    m_page->setPresets(list);
    pageButton("m_btnPresetEdit")->click();
    QVERIFY(addDlg()->isVisible());
    QVERIFY(inAdd<QComboBox>("m_cbBoxPreset")->isVisible());
    QVERIFY(!inAdd<QLineEdit>("m_lineEditPreset")->isVisible());
    QCOMPARE(inAdd<QComboBox>("m_cbBoxPreset")->count(), 255);
    // The numbers run from 1 to 255, so index 254 holds "255".
    QCOMPARE(inAdd<QComboBox>("m_cbBoxPreset")->itemText(254), QString("255"));
    inAdd<QComboBox>("m_cbBoxPreset")->setCurrentText("7");
    inAdd<QPushButton>("m_btnOK")->click();
    // The order matters: the preset is stored first and the list is asked for afterwards. The new
    // row is already there without any reply to that query.
    QCOMPARE(m_sent->commands(), (QList<QByteArray>{presetCommand("setpreset", "7"), kListQuery}));
    QCOMPARE(m_page->rowTexts(), (QStringList{"Preset point:1", "Preset point:2", "Preset point:7"}));
    QVERIFY(!addDlg()->isVisible());
}

void TestPresetPage::addByName()
{
    for (int protocol : {1, 2}) {
        // Both passes use the same page, so the texts are cleared to make value(0) this pass's
        // command, while the rows pile up and only the last one is checked.
        m_sent->clear();
        m_channel.accessProtocol = protocol;
        m_page->setDevice(&m_channel);
        pageButton("m_btnPresetEdit")->click();
        QVERIFY(inAdd<QLineEdit>("m_lineEditPreset")->isVisible());
        QVERIFY(!inAdd<QComboBox>("m_cbBoxPreset")->isVisible());
        QCOMPARE(inAdd<QLineEdit>("m_lineEditPreset")->maxLength(), 12);
        inAdd<QLineEdit>("m_lineEditPreset")->setText(QString("Gate %1").arg(protocol));
        inAdd<QPushButton>("m_btnOK")->click();
        QCOMPARE(m_sent->commands().value(0), presetCommand("setpreset", "Gate " + QByteArray::number(protocol)));
        QCOMPARE(m_page->rowTexts().last(), QString("Preset point:Gate %1").arg(protocol));
    }
}

void TestPresetPage::emptyNameStaysOpen()
{
    m_channel.accessProtocol = 1;
    m_page->setDevice(&m_channel);
    pageButton("m_btnPresetEdit")->click();
    inAdd<QLineEdit>("m_lineEditPreset")->clear();
    inAdd<QPushButton>("m_btnOK")->click();
    QCOMPARE(inAdd<QLabel>("m_lblTextInfo")->text(), QString("The Preset point can not be empty"));
    QVERIFY(addDlg()->isVisible());
    QVERIFY(m_sent->texts.isEmpty());
    inAdd<QPushButton>("m_btnCancle")->click();
    QVERIFY(!addDlg()->isVisible());
    // Cancelling also wipes the message, so it isn't still there when the dialog is next opened.
    QVERIFY(inAdd<QLabel>("m_lblTextInfo")->text().isEmpty());
}

void TestPresetPage::overwriteAsksFirst()
{
    VEC_PTZPRESET list = presetList({"1", "7"});
    m_page->setDevice(&m_channel);
    m_page->setPresets(list);
    QStringList asked;
    // Captured by reference, so the one installed hook answers No to the first click and Yes to
    // the second.
    int answer = QMessageBox::No;
    PtzModalBox::setHook([&](QMessageBox* box) {
        asked << box->windowTitle() << box->text() << box->button(QMessageBox::Yes)->text()
              << box->button(QMessageBox::No)->text();
        return answer;
    });
    pageButton("m_btnPresetEdit")->click();
    inAdd<QComboBox>("m_cbBoxPreset")->setCurrentText("7");
    inAdd<QPushButton>("m_btnOK")->click();
    QCOMPARE(asked, (QStringList{"Tips", "Whether to overwrite the previous preset point position", "Yes", "No"}));
    // No sends nothing and leaves the dialog open with 7 still chosen, which is why OK can simply
    // be clicked again.
    QVERIFY(m_sent->texts.isEmpty());
    QVERIFY(addDlg()->isVisible());

    answer = QMessageBox::Yes;
    inAdd<QPushButton>("m_btnOK")->click();
    // Overwriting uses its own text with a flag element, and the tabs and spaces inside it are
    // part of the comparison. It is written out here for that reason.
    QCOMPARE(m_sent->commands(),
             (QList<QByteArray>{"<xml><cmd>setpreset</cmd>\n\t\t\t\t\t\t\t\t\t\t   \t<preset>7</preset>\n"
                                "\t\t\t\t\t\t\t\t\t\t\t<flag>1</flag></xml>",
                                kListQuery}));
    QVERIFY(!addDlg()->isVisible());
    // Preset 7 was already listed, so overwriting it must not add a second row.
    QCOMPARE(m_page->rowTexts().size(), 2);
}

void TestPresetPage::refusedPresetAddsNoRow()
{
    // A negative result stands for a refusal. The dialog still closes, but no row is added and no
    // list query follows the setpreset.
    m_sent->result = -1;
    m_page->setDevice(&m_channel);
    pageButton("m_btnPresetEdit")->click();
    inAdd<QComboBox>("m_cbBoxPreset")->setCurrentText("9");
    inAdd<QPushButton>("m_btnOK")->click();
    QCOMPARE(m_sent->commands(), QList<QByteArray>{presetCommand("setpreset", "9")});
    QVERIFY(m_page->rowTexts().isEmpty());
    QVERIFY(!addDlg()->isVisible());

    // Without a device it closes too and sends nothing.
    m_sent->clear();
    m_page->setDevice(nullptr);
    pageButton("m_btnPresetEdit")->click();
    QVERIFY(inAdd<QComboBox>("m_cbBoxPreset")->isVisible());
    inAdd<QPushButton>("m_btnOK")->click();
    QVERIFY(m_sent->texts.isEmpty());
    QVERIFY(!addDlg()->isVisible());
}

void TestPresetPage::enterStoresEscapeStays()
{
    m_channel.accessProtocol = 2;
    m_page->setDevice(&m_channel);
    pageButton("m_btnPresetEdit")->click();
    QLineEdit* name = inAdd<QLineEdit>("m_lineEditPreset");
    name->setFocus();
    QTest::keyClicks(name, "Dock");
    // A plain QDialog closes on Escape; this one has to ignore the key and keep the typed text,
    // which Return then stores.
    QTest::keyClick(name, Qt::Key_Escape);
    QVERIFY(addDlg()->isVisible());
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(m_sent->commands().value(0), presetCommand("setpreset", "Dock"));
    QVERIFY(!addDlg()->isVisible());
}

void TestPresetPage::nameFieldRefuses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << "Gate 1" << true;
    // The validator lets an empty name through; it is the OK button that turns it down, as
    // emptyNameStaysOpen() shows.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("accents") << QString::fromUtf8("caf\u00e9") << true;
    QTest::newRow("less than") << "a<b" << false;
    QTest::newRow("greater than") << "a>b" << false;
    QTest::newRow("ampersand") << "R&D" << false;
    QTest::newRow("chinese") << QString::fromUtf8("\u95e8A") << false;
    // This row and the next are the two ends of the refused character range, so an off-by-one at
    // either end is caught.
    QTest::newRow("first of the range") << QString(QChar(0x4E00)) << false;
    QTest::newRow("last of the range") << QString(QChar(0x9FA5)) << false;
}

void TestPresetPage::nameFieldRefuses()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    const QValidator* validator = inAdd<QLineEdit>("m_lineEditPreset")->validator();
    QVERIFY(validator);
    int pos = 0;
    QCOMPARE(validator->validate(name, pos) == QValidator::Acceptable, accepted);
    // Typed, a refused character does not get in.
    if (!accepted && name.size() == 3) {
        QLineEdit* field = inAdd<QLineEdit>("m_lineEditPreset");
        field->clear();
        QTest::keyClicks(field, name);
        QCOMPARE(field->text(), name.left(1) + name.right(1));
    }
}

void TestPresetPage::addDialogLayout()
{
    m_page->setDevice(&m_channel);
    pageButton("m_btnPresetEdit")->click();
    QCOMPARE(addDlg()->size(), QSize(294, 145));
    // The title is centred in the 294 wide dialog: (294 - 96) / 2 = 99.
    QCOMPARE(inAdd<QLabel>("m_lblTitle")->geometry(), QRect(99, 0, 96, 22));
    QCOMPARE(inAdd<QLabel>("m_lblTitle")->text(), QString("Add Preset Point"));
    QCOMPARE(inAdd<QPushButton>("m_btnClose")->geometry(), QRect(272, 0, 20, 20));
    QCOMPARE(inAdd<QLabel>("m_lblPreset")->geometry(), QRect(40, 50, 80, 22));
    QCOMPARE(inAdd<QComboBox>("m_cbBoxPreset")->geometry(), QRect(135, 50, 100, 22));
    QCOMPARE(inAdd<QLabel>("m_lblTextInfo")->geometry(), QRect(40, 82, 184, 22));
    QCOMPARE(inAdd<QPushButton>("m_btnOK")->geometry(), QRect(120, 114, 75, 23));
    QCOMPARE(inAdd<QPushButton>("m_btnCancle")->geometry(), QRect(210, 114, 75, 23));
    QVERIFY(addDlg()->windowFlags() & Qt::FramelessWindowHint);
    inAdd<QPushButton>("m_btnClose")->click();
    QVERIFY(!addDlg()->isVisible());
}

void TestPresetPage::watchRowsAndMark()
{
    VEC_PTZPRESET list = presetList({"1", "so", "3"});
    m_page->setDevice(&m_channel);
    m_page->setPresets(list);
    pageButton("m_btnPresetWatch")->click();
    QVERIFY(watchDlg()->isVisible());
    QCOMPARE(watchDlg()->windowTitle(), QString("preset set"));
    // The dialog filters like the page does, so "so" gets no row.
    QCOMPARE(watchRows(), (QStringList{"Preset point:1", "Preset point:3"}));
    QCOMPARE(m_sent->commands(), QList<QByteArray>{"<xml>\n<cmd>GetWatchGuard</cmd>\n</xml>"});
    QCOMPARE(watchDlg()->lastResult(), -1); // the query's result is not kept

    m_page->setGuard(3);
    QCOMPARE(watchRows(), (QStringList{"Preset point:1", "Preset point:3(watch postion)"}));
    m_page->setGuard(1);
    QCOMPARE(watchRows(), (QStringList{"Preset point:1(watch postion)", "Preset point:3"}));
    // Preset 5 isn't in the list, so the old mark is removed and no row gets a new one.
    m_page->setGuard(5);
    QCOMPARE(watchRows(), (QStringList{"Preset point:1", "Preset point:3"}));

    // Without a device the dialog keeps what it had.
    watchDlg()->setup(nullptr, list);
    QCOMPARE(watchRows().size(), 2);
}

void TestPresetPage::watchMarkIsExact()
{
    // The entries 12 and 21 contain the digits of the guards tested and stand before 1 and 2. A
    // comparison by substring or prefix would mark one of them instead.
    VEC_PTZPRESET list = presetList({"12", "21", "1", "2"});
    watchDlg()->setup(&m_channel, list);
    watchDlg()->setGuard(1);
    QCOMPARE(watchRows(), (QStringList{"Preset point:12", "Preset point:21", "Preset point:1(watch postion)",
                                       "Preset point:2"}));
    watchDlg()->setGuard(2);
    QCOMPARE(watchRows().last(), QString("Preset point:2(watch postion)"));
    QCOMPARE(watchRows().value(1), QString("Preset point:21"));
}

void TestPresetPage::watchSetAndDelete()
{
    VEC_PTZPRESET list = presetList({"1", "2", "3"});
    watchDlg()->setup(&m_channel, list);
    watchDlg()->show();
    // Drops anything sent while the dialog was set up and shown, so that only the button's
    // commands are compared.
    m_sent->clear();
    select(watchDlg()->findChild<QListView*>("m_listview"), 1);
    watchDlg()->findChild<QPushButton*>("m_btnSet")->click();
    // Setting a new watch position first deletes the old one, then sends the selected preset. The
    // mark appears at once, without a GetWatchGuard.
    QCOMPARE(m_sent->commands(), (QList<QByteArray>{"<xml>\n<cmd>DeleteWatchGuard</cmd>\n</xml>",
                                                    "<xml>\n<cmd>SetWatchGuard</cmd>\n<guard>2</guard>\n</xml>"}));
    QCOMPARE(watchRows().value(1), QString("Preset point:2(watch postion)"));
    QCOMPARE(watchDlg()->lastResult(), 0);

    // A refused delete keeps the mark; an accepted one removes it.
    m_sent->clear();
    m_sent->result = -7;
    watchDlg()->findChild<QPushButton*>("m_btnDelete")->click();
    QCOMPARE(watchDlg()->lastResult(), -7);
    QCOMPARE(watchRows().value(1), QString("Preset point:2(watch postion)"));
    // A refused set on the still-marked row sends its own preset only.
    select(watchDlg()->findChild<QListView*>("m_listview"), 1);
    watchDlg()->findChild<QPushButton*>("m_btnSet")->click();
    // The selected row now reads "Preset point:2(watch postion)", and the guard must still be
    // plain 2 with no part of the mark. Only the last command is compared, as a delete may come
    // before it.
    QCOMPARE(m_sent->commands().last(), QByteArray("<xml>\n<cmd>SetWatchGuard</cmd>\n<guard>2</guard>\n</xml>"));
    m_sent->result = 0;
    watchDlg()->findChild<QPushButton*>("m_btnDelete")->click();
    QCOMPARE(watchRows().value(1), QString("Preset point:2"));

    m_sent->clear();
    watchDlg()->findChild<QPushButton*>("m_btnCall")->click();
    watchDlg()->findChild<QPushButton*>("m_btnGet")->click();
    QCOMPARE(m_sent->commands(), (QList<QByteArray>{"<xml>\n<cmd>CallWatchGuard</cmd>\n</xml>",
                                                    "<xml>\n<cmd>GetWatchGuard</cmd>\n</xml>"}));
}

void TestPresetPage::watchSetNeedsASelection()
{
    VEC_PTZPRESET list = presetList({"1"});
    watchDlg()->setup(&m_channel, list);
    m_sent->clear();
    QStringList asked;
    // The hook answers in place of the modal box, which would otherwise wait for a user. Unlike
    // the page's own hint, this one goes through PtzModalBox, and its text starts with a small
    // letter.
    PtzModalBox::setHook([&](QMessageBox* box) {
        asked << box->windowTitle() << box->text();
        return int(QMessageBox::Ok);
    });
    watchDlg()->findChild<QPushButton*>("m_btnSet")->click();
    QCOMPARE(asked, (QStringList{"Hint", "please select a preset point"}));
    QVERIFY(m_sent->texts.isEmpty());
}

// Supplies main() with an application object and runs the private slots. The moc include below is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestPresetPage)
#include "tst_presetpage.moc"
