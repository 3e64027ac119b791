// The system information page inside a control whose recorder the test
// plays: reply 3000 in its edits, and the app QR code, whose text scrambles
// the cloud login and whose picture must be the encoder's symbol.
#include "tests/support/ConfigWindowFixture.h"
#include "tests/support/QrModules.h"

#include "common/AppSettings.h"
#include "config/AppQrCode.h"
#include "config/QSysCnfSystemInfo.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The tab the fixture opens. The same page is fetched from the window as page(13), so the two
// numbers have to change together.
constexpr int kSystemTab = 12;

// 64 symbols, none twice. The settings test relies on that when it spoils a copy.
const char kDefaultAlphabet[] = "Pn0tq24JYEf5KdQAkemvTiBlGgUZS9wOHLyW-z7_IX8DVsFjMCacNuRpho6rb31x";
// "admin:Cloud2468@CORAVEL-NVR-01" with the built-in settings, worked out
// apart from the program.
const char kScrambled[] = "5-PPPPeL2L025Rgtc_RXahL_BIfzSdkr4a1M1XCOHfmfvpEuQBUGp1u8rEs5fyUWZ4";

} // namespace

class TestSystemInfo : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void scrambleHasItsProperties();
    void urlFollowsTheSettings();
    void qrPictureIsTheEncodersSymbol();
    void replyShowsTheInformationAndTheQr();
    void noCloudPasswordNoQr();
    void failedEncodingHidesTheOldPicture();

private:
    QSysCnfSystemInfo* page() const { return qobject_cast<QSysCnfSystemInfo*>(m_w->window()->page(13)); }
    QString text(const char* edit) const { return childOf<QLineEdit>(page(), edit)->text(); }
    // A null image when the label holds no picture, which the failed encoding test checks.
    QImage picture() const { return page()->qrPicture()->pixmap(Qt::ReturnByValue).toImage(); }
    // isVisibleTo asks whether the widgets would show if the page did, so the answer doesn't
    // depend on the page being on screen. Picture and tip must both be shown.
    bool qrShown() const
    {
        return page()->qrPicture()->isVisibleTo(page()) && page()->qrTip()->isVisibleTo(page());
    }
    QByteArray scramble(const char* cloudId, const char* password);

    // Shared by all tests of the class, so a settings file written by one is still there for the
    // next until init() removes it.
    QTemporaryDir m_dir;
    ConfigWindowFixture* m_w = nullptr;
};

// Each test gets a fresh window. The settings file is chosen and cleared before the window is
// built, because the page shows a value from the settings before any reply arrives.
void TestSystemInfo::init()
{
    // The built-in settings unless a test writes its own.
    AppSettings::setFile(m_dir.filePath("coravel.ini"));
    QFile::remove(m_dir.filePath("coravel.ini"));
    m_w = new ConfigWindowFixture(kSystemTab);
}

void TestSystemInfo::cleanup()
{
    // The window goes first, while the settings it was built with are still in place.
    delete m_w;
    m_w = nullptr;
    AppSettings::setFile(QString());
}

QByteArray TestSystemInfo::scramble(const char* cloudId, const char* password)
{
    char out[AppQrCode::kScrambleCapacity];
    const int n = page()->scrambleCloudLogin(cloudId, "admin", password, out);
    // The length comes from the return value, not from a terminator. A negative one becomes the
    // word "failed", which no expected result equals.
    return n < 0 ? QByteArray("failed") : QByteArray(out, n);
}

void TestSystemInfo::scrambleHasItsProperties()
{
    // The login has 30 bytes, so the result has 6 + 2 * 30 = 66 symbols.
    QCOMPARE(scramble("CORAVEL-NVR-01", "Cloud2468"), QByteArray(kScrambled));

    // 6 + 8 + 1 + 10 = 25 bytes give 56 symbols, all of the alphabet.
    const QByteArray a = scramble("0123456789", "abcd1234");
    QCOMPARE(a.size(), 56);
    for (char c : a)
        QVERIFY(QByteArray(kDefaultAlphabet).contains(c));
    // The last byte reaches the sum's six symbols and its own two only.
    const QByteArray b = scramble("0123456788", "abcd1234");
    QCOMPARE(b.size(), 56);
    // The first 24 bytes are equal in both logins, so their 48 symbols after the sum must be too.
    // Symbols 54 and 55 belong to the last byte.
    QCOMPARE(a.mid(6, 48), b.mid(6, 48));
    QVERIFY(a.right(2) != b.right(2));
    QVERIFY(a.left(6) != b.left(6));

    // At most 511 bytes of the login are used, the output holds them all.
    const QByteArray longId(600, 'z');
    const QByteArray c = scramble(longId.constData(), "abcd1234");
    // The whole login would be 6 + 8 + 1 + 600 = 615 bytes; cut to 511 it gives 1028 symbols.
    QCOMPARE(c.size(), 6 + 2 * 511);
    char small[16];
    // "admin:pw@id" is 11 bytes and needs 28 symbols. A buffer of 16 must give -1, not a shortened
    // result.
    QCOMPARE(AppQrCode::scramble("id", "admin", "pw", small, sizeof(small), AppSettings::appQr()), -1);
}

void TestSystemInfo::urlFollowsTheSettings()
{
    QCOMPARE(AppQrCode::url("CORAVEL-NVR-01", "Cloud2468", AppSettings::appQr()),
             QString("https://app.coravel.example/download?pkg=com.coravel.mobile&src=nvr&dev=") + kScrambled);

    QSettings ini(m_dir.filePath("coravel.ini"), QSettings::IniFormat);
    ini.setValue("qr/address", "http://qr.test");
    ini.setValue("qr/path", "/app");
    ini.setValue("qr/packageParam", "p");
    ini.setValue("qr/package", "org.test");
    ini.setValue("qr/fixedParam", "f");
    ini.setValue("qr/fixedValue", "1");
    ini.setValue("qr/loginParam", "l");
    ini.setValue("qr/step", 1.3);
    ini.setValue("qr/alphabet", QString(kDefaultAlphabet).replace('P', 'n')); // a symbol twice
    // Writes the values to the file before AppSettings reads it.
    ini.sync();
    const AppQrSettings qr = AppSettings::appQr();
    // An alphabet with a repeated symbol is ambiguous, so the built-in one is used in its place.
    QCOMPARE(qr.alphabet, QByteArray(kDefaultAlphabet));
    const QString url = AppQrCode::url("CORAVEL-NVR-01", "Cloud2468", qr);
    QVERIFY2(url.startsWith("http://qr.test/app?p=org.test&f=1&l="), qPrintable(url));
    const QString encoded = url.section("&l=", 1);
    QCOMPARE(encoded.size(), int(std::strlen(kScrambled)));
    // The alphabet fell back to the built-in one, so the changed step alone must account for the
    // difference. The length stays the same because it depends only on the login.
    QVERIFY(encoded != QLatin1String(kScrambled));
}

void TestSystemInfo::qrPictureIsTheEncodersSymbol()
{
    const QString url = AppQrCode::url("CORAVEL-NVR-01", "Cloud2468", AppSettings::appQr());
    page()->paintQrCode(url);
    const QImage image = picture();
    QCOMPARE(image.size(), QSize(120, 120));
    QCOMPARE(page()->qrPicture()->geometry(), QRect(309, 312, 120, 120));
    // qrModuleMismatch describes the first difference it meets; an empty text means the picture
    // matches.
    QCOMPARE(qrModuleMismatch(image, url.toUtf8()), QString());
    QVERIFY(page()->qrPicture()->isVisibleTo(page()));
}

void TestSystemInfo::replyShowsTheInformationAndTheQr()
{
    QCOMPARE(text("m_lineEditMoreData"), AppSettings::moreInfoAddress());
    QCOMPARE(text("m_lineEditWeChatKorvana"), QString("Korvana"));
    QVERIFY(!childOf<QLineEdit>(page(), "m_lineEditProductModel")->isEnabled());
    QVERIFY(!qrShown());

    // The password has to arrive before reply 3000, because the code is drawn when the CloudID
    // comes in and needs both.
    m_w->reply(2515, "<CloudConfig\r\nPasswd=\"Cloud2468\"\r\n/>");
    // Attributes are separated by line breaks here, and "Other" is one the page has no edit for;
    // neither may disturb the rest.
    m_w->reply(3000, "<SystemInfo\r\nProductModel=\"CRV-NVR\"\r\nCloudID=\"CORAVEL-NVR-01\"\r\n"
                     "SerialNumber=\"SN1\"\r\nSoftwareVersion=\"V3\"\r\nHardwareVersion=\"V1\"\r\nOther=\"x\"\r\n/>");
    QCOMPARE(text("m_lineEditProductModel"), QString("CRV-NVR"));
    QCOMPARE(text("m_lineEditCloudIDNum"), QString("CORAVEL-NVR-01"));
    QCOMPARE(text("m_lineEditProductSerialNum"), QString("SN1"));
    QCOMPARE(text("m_lineEditSoftVersion"), QString("V3"));
    QCOMPARE(text("m_lineEditHardVersion"), QString("V1"));
    QVERIFY(qrShown());
    QCOMPARE(page()->qrTip()->text(), QString("Scan QR code Download APP,\nget the device ID"));
    const QByteArray url = "https://app.coravel.example/download?pkg=com.coravel.mobile&src=nvr&dev="
        + QByteArray(kScrambled);
    QCOMPARE(qrModuleMismatch(picture(), url), QString());

    // A root with a child changes nothing; a reply without CloudID leaves
    // the QR code as it was.
    m_w->reply(3000, "<SystemInfo ProductModel=\"X\"><A/></SystemInfo>");
    m_w->reply(3000, "<SystemInfo ProductModel=\"Y\" CloudID=\"other\">text</SystemInfo>");
    QCOMPARE(text("m_lineEditProductModel"), QString("CRV-NVR"));
    // A reply changes only the fields it names: the serial number is new, while the code still
    // matches the earlier URL.
    m_w->reply(3000, "<SystemInfo SerialNumber=\"SN2\"/>");
    QCOMPARE(text("m_lineEditProductSerialNum"), QString("SN2"));
    QVERIFY(qrShown());
    QCOMPARE(qrModuleMismatch(picture(), url), QString());

    // A cloud identifier takes at most 63 bytes into the login.
    const QByteArray longId(70, 'k');
    m_w->reply(3000, "<SystemInfo CloudID=\"" + longId + "\"/>");
    QCOMPARE(text("m_lineEditCloudIDNum"), QString(longId.left(63)));
    // The code is built from the same 63 characters the edit shows, not from the 70 received.
    QCOMPARE(qrModuleMismatch(picture(), AppQrCode::url(longId.left(63).constData(), "Cloud2468",
                                                      AppSettings::appQr()).toUtf8()),
             QString());
}

// Hiding takes a reply with a CloudID: the empty password is followed by a second reply 3000
// before the code is checked.
void TestSystemInfo::noCloudPasswordNoQr()
{
    m_w->reply(2515, "<CloudConfig Passwd=\"Cloud2468\"/>");
    m_w->reply(3000, "<SystemInfo CloudID=\"CORAVEL-NVR-01\"/>");
    QVERIFY(qrShown());
    // The recorder has none: the next reply with CloudID hides the code.
    m_w->reply(2515, "<CloudConfig Passwd=\"\"/>");
    m_w->reply(3000, "<SystemInfo CloudID=\"CORAVEL-NVR-01\"/>");
    QVERIFY(!page()->qrPicture()->isVisibleTo(page()));
    QVERIFY(!page()->qrTip()->isVisibleTo(page()));
    // Without a recorder in the window nothing is read.
    m_w->window()->setDevice(nullptr);
    // Called directly, so that it is the page itself that has to refuse the text when the window
    // has no device.
    page()->parseConfigXml("<SystemInfo ProductModel=\"Z\"/>");
    QVERIFY(text("m_lineEditProductModel") != QString("Z"));
}

void TestSystemInfo::failedEncodingHidesTheOldPicture()
{
    m_w->reply(2515, "<CloudConfig Passwd=\"Cloud2468\"/>");
    m_w->reply(3000, "<SystemInfo CloudID=\"CORAVEL-NVR-01\"/>");
    QVERIFY(qrShown());
    // Beyond what any symbol holds.
    page()->paintQrCode(QString(4000, 'x'));
    // Lower-case letters need the byte mode of a QR code, which ends at 2953 bytes, so 4000 of
    // them cannot be encoded.
    QVERIFY(!page()->qrPicture()->isVisibleTo(page()));
    QVERIFY(!page()->qrTip()->isVisibleTo(page()));
    // The pixmap is cleared as well as hidden, so the code of the earlier login cannot reappear.
    QVERIFY(picture().isNull());
}

// Widgets and pixmaps need a QApplication, which this main creates.
QTEST_MAIN(TestSystemInfo)
#include "tst_systeminfo.moc"
