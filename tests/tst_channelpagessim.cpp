// The Stream and Preview pages of a control logged in to the simulated
// recorder: what a page writes, copies included, is what the recorder's
// next read gives back, and a new title renames the channel everywhere.
#include "tests/support/ChildWidget.h"
#include "tests/support/LivePageFixture.h"

#include "common/KorvanaEvent.h"
#include "common/QCoravelMessageBox.h"
#include "common/TextHelpers.h"
#include "config/CNVRConfig.h"
#include "config/PasswordWarningDlg.h"
#include "config/QSysCnfChannelSel.h"
#include "config/QSysCnfStreamSetting.h"

#include "vexanet_sim.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Four channels: 1 and 3 hold VXP cameras, 2 and 4 ONVIF cameras.
const char* kProfile = R"({"channels": 4, "keepState": false,
    "delays": {"status": 1, "login": 5, "connectFail": 30, "reply": 1, "streamStart": 5}})";

// The codes of the requests in the journal from seq on.
QList<int> codesSince(long long seq)
{
    QList<int> out;
    for (long long n = vxsim_journal_count(); seq < n; ++seq) {
        VXSIM_REQUEST r;
        char body[16];
        if (vxsim_journal_entry(seq, &r, body, sizeof(body)) == 0)
            out.append(r.code);
    }
    return out;
}

} // namespace

class TestChannelPagesSim : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void streamWriteAndCopyAreReadBack();
    void previewTitleRenamesTheChannel();

private:
    void show(int tab, int page);
    QString takeHint();
    CNVRConfig* window() const { return m_f->grid()->nvrConfig(); }
    QWidget* page(int id) const { return window()->page(id); }
    template <class W>
    W* at(int id, const char* name) const { return child<W>(page(id), name); }

    LivePageFixture* m_f = nullptr;
};

void TestChannelPagesSim::init()
{
    m_f = new LivePageFixture(kProfile);
    QVERIFY(m_f->ready);
    m_f->control->passwordWarning()->hide();
    m_f->control->onTabClicked(Coravel::kTabSysSetting);
    QVERIFY(window()->isVisible());
}

void TestChannelPagesSim::cleanup()
{
    delete m_f;
    m_f = nullptr;
}

void TestChannelPagesSim::show(int tab, int id)
{
    QCoreApplication::postEvent(window(), new KorvanaEvent(KorvanaEvent::ConfigTabHover, quintptr(tab), 0));
    QCoreApplication::postEvent(window(), new KorvanaEvent(KorvanaEvent::ConfigPageHover, quintptr(id), 0));
    QCoreApplication::sendPostedEvents(window(), 0);
    QVERIFY(page(id)->isVisible());
}

QString TestChannelPagesSim::takeHint()
{
    QCoravelMessageBox* box = window()->messageBox();
    const QString text = box->isVisible() ? box->findChild<QLabel*>("m_labelText")->text() : QString();
    box->hide();
    return text;
}

void TestChannelPagesSim::streamWriteAndCopyAreReadBack()
{
    show(4, 5);
    auto* resolution = at<QComboBox>(5, "m_cbxMainResolution");
    auto* bitRate = at<QLineEdit>(5, "m_lineEditMainBitRate");
    // The recorder's capabilities, then channel 1's settings.
    QTRY_COMPARE(bitRate->text(), QString("4096"));
    QCOMPARE(resolution->currentText(), QString("1920*1080"));
    QCOMPARE(at<QComboBox>(5, "m_cbxMainEncodeFormat")->currentText(), QString("H265"));
    QCOMPARE(at<QLabel>(5, "m_labelMainBitRateInfo")->text(), QString("[1024~8192]"));

    resolution->setCurrentIndex(resolution->findText("1280*720"));
    QCOMPARE(at<QLabel>(5, "m_labelMainBitRateInfo")->text(), QString("[512~4096]"));
    bitRate->setText("3000");
    at<QLineEdit>(5, "m_lineEditSubInitquant")->setText("80");
    at<QComboBox>(5, "m_cbxMainBitrateControl")->setCurrentIndex(1);
    at<QComboBox>(5, "m_cbxMainFrameRate")->setCurrentText("30");
    at<QComboBox>(5, "m_cbxLockedConfig")->setCurrentIndex(1);

    // The settings also go to channel 3, which keeps its own lock.
    at<QPushButton>(5, "m_btnChannelAllCopy")->click();
    QSysCnfChannelSel* chooser = static_cast<QSysCnfStreamSetting*>(page(5))->channelChooser();
    chooser->channelBox(3)->click();
    QMap<int, ChannelEncodeRecord*> records;
    static_cast<QSysCnfStreamSetting*>(page(5))->getChannelRecordMap(records);
    QTRY_VERIFY(records.value(2)->mainBitRate != 0);
    child<QPushButton>(chooser, "m_OKBtn")->click();
    at<QPushButton>(5, "m_btnSave")->click();
    QCOMPARE(takeHint(), QString("Config Success"));

    // Shown again, the page reads what was written, on both channels.
    resolution->setCurrentIndex(0);
    bitRate->clear();
    show(4, 5);
    QTRY_COMPARE(bitRate->text(), QString("3000"));
    QCOMPARE(resolution->currentText(), QString("1280*720"));
    QCOMPARE(at<QComboBox>(5, "m_cbxMainBitrateControl")->currentIndex(), 1);
    QCOMPARE(at<QComboBox>(5, "m_cbxMainFrameRate")->currentText(), QString("30"));
    QCOMPARE(at<QLineEdit>(5, "m_lineEditSubInitquant")->text(), QString("80"));
    QCOMPARE(at<QComboBox>(5, "m_cbxLockedConfig")->currentIndex(), 1);
    bitRate->clear();
    at<QComboBox>(5, "m_cbxIPChannel")->setCurrentIndex(2);
    QTRY_COMPARE(bitRate->text(), QString("3000"));
    QCOMPARE(resolution->currentText(), QString("1280*720"));
    QCOMPARE(at<QComboBox>(5, "m_cbxLockedConfig")->currentIndex(), 0);

    // An ONVIF channel is not the page's to set.
    at<QComboBox>(5, "m_cbxIPChannel")->setCurrentIndex(1);
    QCOMPARE(at<QLabel>(5, "m_lblTextInfo")->text(),
             QString("Onvif protocol access devices do not support channel setting functions"));
}

void TestChannelPagesSim::previewTitleRenamesTheChannel()
{
    MainviewVideoWidget* grid = m_f->grid();
    grid->setSplitCount(4);
    grid->openChannel(m_f->channel(1));
    show(4, 6);
    // The recorder's display is on, the title at the right bottom.
    QTRY_COMPARE(at<QComboBox>(6, "m_cbxOsdDisplay")->currentIndex(), 1);
    QCOMPARE(at<QComboBox>(6, "m_cbxTitlePosition")->currentText(), QString("Right-Bott"));
    at<QLineEdit>(6, "m_lineEditChannelName")->setText(QString::fromUtf8("北门"));
    at<QCheckBox>(6, "m_ShowWeekChkBox")->setChecked(true);
    const long long mark = vxsim_journal_count();
    at<QPushButton>(6, "m_btnSave")->click();
    QCOMPARE(takeHint(), QString("Config Success"));
    QCOMPARE(codesSince(mark).mid(0, 2), (QList<int>{2555, 3803}));

    // The channel list that follows names the channel so in the tile and the list.
    const QString shown = QString::fromUtf8("01-北门");
    QTRY_COMPARE(fromGbk(m_f->channel(1)->displayName), shown);
    QCOMPARE(grid->getTile(0)->getDevice(), m_f->channel(1));
    QCOMPARE(m_f->item(1)->text(), shown);

    // Shown again, the recorder gives the title and the week day back.
    at<QLineEdit>(6, "m_lineEditChannelName")->clear();
    at<QCheckBox>(6, "m_ShowWeekChkBox")->setChecked(false);
    show(4, 6);
    QTRY_COMPARE(at<QLineEdit>(6, "m_lineEditChannelName")->text(), QString::fromUtf8("北门"));
    QVERIFY(at<QCheckBox>(6, "m_ShowWeekChkBox")->isChecked());
}

QTEST_MAIN(TestChannelPagesSim)
#include "tst_channelpagessim.moc"
