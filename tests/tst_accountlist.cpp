#include "config/AccountListReader.h"
#include "config/PasswordWarningDlg.h"

#include <QtTest>

class TestAccountList : public QObject {
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void fieldsAreCutToTheirSize();
    void warningKeepsAdminAndLimit();
};

void TestAccountList::reads_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("maxUserNum");
    // Kept accounts as "user:defaultFlag", joined by commas.
    QTest::addColumn<QString>("accounts");
    QTest::newRow("three empty") << QByteArray("<UserConfig MaxUserNum=\"8\"><Account/><Account/>"
                                               "<Account/></UserConfig>")
                                 << true << 8 << ":0,:0,:0";
    QTest::newRow("any root and child name")
        << QByteArray("<R><A Username=\"admin\"/><B Username=\"guard\"/></R>") << true << 0
        << "admin:0,guard:0";
    QTest::newRow("default value marked")
        << QByteArray("<U><Account Username=\"Default\"/><Account Username=\"x\" Email=\"Default\"/>"
                      "<Account Username=\"y\" Email=\"default\"/></U>")
        << true << 0 << "Default:1,x:1,y:0";
    QTest::newRow("child nodes skip an account")
        << QByteArray("<U><Account Username=\"a\">text</Account><Account Username=\"b\"><i/>"
                      "</Account><Account Username=\"c\"/></U>")
        << true << 0 << "c:0";
    QTest::newRow("bad limits") << QByteArray("<U MaxUserNum=\"-3\"/>") << true << 0 << "";
    QTest::newRow("huge limit") << QByteArray("<U MaxUserNum=\"99999999999999\"/>") << true << 0
                                << "";
    QTest::newRow("not a number") << QByteArray("<U MaxUserNum=\"many\"/>") << true << 0 << "";
    QTest::newRow("not xml") << QByteArray("accounts: admin") << false << 0 << "";
    QTest::newRow("unclosed") << QByteArray("<U><Account Username=\"a\"/>") << false << 0 << "";
    QTest::newRow("empty") << QByteArray() << false << 0 << "";
}

void TestAccountList::reads()
{
    QFETCH(QByteArray, xml);
    const AccountList list = AccountListReader::read(xml.constData());
    QTEST(list.valid, "valid");
    QTEST(list.maxUserNum, "maxUserNum");
    QStringList accounts;
    for (const AccountListEntry& e : list.accounts)
        accounts << QString::fromUtf8(e.record.username) + ':' + (e.hasDefaultValue ? '1' : '0');
    QTEST(accounts.join(','), "accounts");
    QVERIFY(!AccountListReader::read(nullptr).valid);
}

void TestAccountList::fieldsAreCutToTheirSize()
{
    const QByteArray longValue(200, 'p');
    const QByteArray xml = "<U><Account Username=\"" + longValue + "\" Password=\"" + longValue
        + "\" LoginStat=\"1\" Status=\"1\" Email=\"e@x\" LocalAuthority=\"111111111\" "
          "RemoteAuthority=\"1111111111\" Other=\"ignored\"/></U>";
    const AccountList list = AccountListReader::read(xml.constData());
    QCOMPARE(list.accounts.size(), 1);
    const UserRecord& r = list.accounts[0].record;
    QCOMPARE(QByteArray(r.username), longValue.left(31));
    QCOMPARE(QByteArray(r.password), longValue.left(31));
    QCOMPARE(QByteArray(r.loginStat), QByteArray("1"));
    QCOMPARE(QByteArray(r.status), QByteArray("1"));
    QCOMPARE(QByteArray(r.email), QByteArray("e@x"));
    QCOMPARE(QByteArray(r.localAuthority), QByteArray("111111111"));
    QCOMPARE(QByteArray(r.remoteAuthority), QByteArray("1111111111"));
}

void TestAccountList::warningKeepsAdminAndLimit()
{
    PasswordWarningDlg warning(nullptr);
    QCOMPARE(warning.maxUserNum(), 16);
    QCOMPARE(warning.adminRecord().username[0], '\0');

    warning.parseConfigXml("<U MaxUserNum=\"8\"><A Username=\"guard\" Password=\"g\"/>"
                           "<A Username=\"admin\" Password=\"first\"/>"
                           "<A Username=\"admin\" Password=\"second\"/></U>");
    QCOMPARE(warning.maxUserNum(), 8);
    QCOMPARE(QByteArray(warning.adminRecord().password), QByteArray("first"));

    // Without "admin", or with no limit, the earlier values stay.
    warning.parseConfigXml("<U MaxUserNum=\"0\"><A Username=\"guard\"/></U>");
    QCOMPARE(warning.maxUserNum(), 8);
    QCOMPARE(QByteArray(warning.adminRecord().password), QByteArray("first"));
    warning.parseConfigXml("garbage");
    warning.parseConfigXml(nullptr);
    QCOMPARE(QByteArray(warning.adminRecord().username), QByteArray("admin"));

    // "Default" values count here, unlike on the account page.
    warning.parseConfigXml("<U><A Username=\"admin\" Password=\"Default\"/></U>");
    QCOMPARE(QByteArray(warning.adminRecord().password), QByteArray("Default"));
}

QTEST_MAIN(TestAccountList)
#include "tst_accountlist.moc"
