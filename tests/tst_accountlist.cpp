/*
 * Feeds hand-written account lists to AccountListReader and PasswordWarningDlg, and compares the
 * request bodies from UserConfigBody with the exact text expected. The table-driven tests follow
 * one path: a slot ending in _data fills the columns, then its partner runs once for each row,
 * fetches the input and compares the result with the remaining columns. Reading is checked through
 * the returned list alone, while the dialog is checked as an object that carries values over from
 * one list to the next, so the order of its calls matters. Request bodies are already built while
 * their table is being filled.
 */
#include "config/AccountListReader.h"
#include "config/PasswordWarningDlg.h"
#include "config/UserConfigBody.h"
#include "tests/support/AccountTestSupport.h"

#include <QtTest>

// Qt Test pairs a table with its test by name: a slot called X_data is run for X and is not a test
// itself. Renaming one of the two without the other leaves the test without its rows.
class TestAccountList : public QObject {
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void fieldsAreCutToTheirSize();
    void missingAttributesAreKnown_data();
    void missingAttributesAreKnown();
    void warningKeepsAdminAndLimit();
    void requestBodies_data();
    void requestBodies();
};

void TestAccountList::reads_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("maxUserNum");
    // Kept accounts as "user:defaultFlag", joined by commas.
    QTest::addColumn<QString>("accounts");
    // An account without any attribute is still kept, with an empty name and no default mark, so
    // three of them give ":0" three times.
    QTest::newRow("three empty") << QByteArray("<UserConfig MaxUserNum=\"8\"><Account/><Account/>"
                                               "<Account/></UserConfig>")
                                 << true << 8 << ":0,:0,:0";
    // Element names play no part: the root may be R and the accounts A and B. A root without
    // MaxUserNum reads as 0 and the list still counts as valid.
    QTest::newRow("any root and child name")
        << QByteArray("<R><A Username=\"admin\"/><B Username=\"guard\"/></R>") << true << 0
        << "admin:0,guard:0";
    // One attribute equal to "Default" is enough to mark the account, whether it is the name or
    // the email. The comparison is case-sensitive, so y with "default" stays at 0.
    QTest::newRow("default value marked")
        << QByteArray("<U><Account Username=\"Default\"/><Account Username=\"x\" Email=\"Default\"/>"
                      "<Account Username=\"y\" Email=\"default\"/></U>")
        << true << 0 << "Default:1,x:1,y:0";
    // Text inside an account drops it just as a child element does, but the reader goes on: a and
    // b are lost and c is kept.
    QTest::newRow("child nodes skip an account")
        << QByteArray("<U><Account Username=\"a\">text</Account><Account Username=\"b\"><i/>"
                      "</Account><Account Username=\"c\"/></U>")
        << true << 0 << "c:0";
    // A limit that cannot be used becomes 0 and does not make the list invalid; the next two rows
    // hold the same rule for other input.
    QTest::newRow("bad limits") << QByteArray("<U MaxUserNum=\"-3\"/>") << true << 0 << "";
    // This number is beyond a 32-bit int; it must read as 0, not as a wrapped or clamped value.
    QTest::newRow("huge limit") << QByteArray("<U MaxUserNum=\"99999999999999\"/>") << true << 0
                                << "";
    QTest::newRow("not a number") << QByteArray("<U MaxUserNum=\"many\"/>") << true << 0 << "";
    QTest::newRow("not xml") << QByteArray("accounts: admin") << false << 0 << "";
    // Account a is complete before the document breaks off, yet the expected list is empty: a
    // failed parse hands out no partial result.
    QTest::newRow("unclosed") << QByteArray("<U><Account Username=\"a\"/>") << false << 0 << "";
    QTest::newRow("empty") << QByteArray() << false << 0 << "";
}

void TestAccountList::reads()
{
    QFETCH(QByteArray, xml);
    // For the "empty" row constData() points to an empty string and is not null, which is why the
    // null pointer needs its own check at the end.
    const AccountList list = AccountListReader::read(xml.constData());
    QTEST(list.valid, "valid");
    QTEST(list.maxUserNum, "maxUserNum");
    QStringList accounts;
    for (const AccountListEntry& e : list.accounts)
        accounts << QString::fromUtf8(e.record.username) + ':' + (e.hasDefaultValue ? '1' : '0');
    // Joining the accounts into one text checks their number, order, names and marks in a single
    // comparison.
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
    // Of the 200 characters 31 are kept. QByteArray reads the field up to its terminating zero, so
    // the comparison also needs the cut text to be terminated.
    QCOMPARE(QByteArray(r.username), longValue.left(31));
    QCOMPARE(QByteArray(r.password), longValue.left(31));
    QCOMPARE(QByteArray(r.loginStat), QByteArray("1"));
    QCOMPARE(QByteArray(r.status), QByteArray("1"));
    QCOMPARE(QByteArray(r.email), QByteArray("e@x"));
    // Nine characters here and ten in the next field must arrive whole, so these arrays cannot
    // shrink below 10 and 11 bytes with the terminating zero.
    QCOMPARE(QByteArray(r.localAuthority), QByteArray("111111111"));
    QCOMPARE(QByteArray(r.remoteAuthority), QByteArray("1111111111"));
}

void TestAccountList::missingAttributesAreKnown_data()
{
    using E = AccountListEntry;
    QTest::addColumn<QByteArray>("account");
    QTest::addColumn<uint>("fields");
    QTest::newRow("none") << QByteArray("<A/>") << 0u;
    // Four of the seven attributes are empty here and still set their bits: presence counts, not
    // content.
    QTest::newRow("all, some empty")
        << QByteArray("<A Username=\"\" Password=\"p\" LoginStat=\"\" Status=\"0\" Email=\"\" "
                      "LocalAuthority=\"1\" RemoteAuthority=\"\"/>")
        << uint(E::kAllFields);
    QTest::newRow("name and state only") << QByteArray("<A Username=\"u\" Status=\"1\" Other=\"x\"/>")
                                         << uint(E::kUsername | E::kStatus);
    // XML names are case-sensitive, so LOGINSTAT and LoginStat may stand side by side without
    // being a duplicate. Only the exact spelling sets a bit, and username sets none.
    QTest::newRow("names compared exactly")
        << QByteArray("<A username=\"u\" LOGINSTAT=\"1\" LoginStat=\"2\"/>") << uint(E::kLoginStat);
}

// The page shows nothing for an attribute the account lacks, so the reader
// tells a missing one from an empty one.
void TestAccountList::missingAttributesAreKnown()
{
    QFETCH(QByteArray, account);
    // The joined text is a temporary that lives until the end of this statement, long enough for
    // the reader to use the pointer.
    const AccountList list = AccountListReader::read(("<U>" + account + "</U>").constData());
    QCOMPARE(list.accounts.size(), 1);
    QTEST(uint(list.accounts[0].fields), "fields");
}

void TestAccountList::warningKeepsAdminAndLimit()
{
    PasswordWarningDlg warning(nullptr);
    // The values before any list has been read: a limit of 16 and an empty admin name.
    QCOMPARE(warning.maxUserNum(), 16);
    QCOMPARE(warning.adminRecord().username[0], '\0');

    // The admin is found by name and not by position, since guard comes first; of two admin
    // entries the first one wins.
    warning.parseConfigXml("<U MaxUserNum=\"8\"><A Username=\"guard\" Password=\"g\"/>"
                           "<A Username=\"admin\" Password=\"first\"/>"
                           "<A Username=\"admin\" Password=\"second\"/></U>");
    QCOMPARE(warning.maxUserNum(), 8);
    QCOMPARE(QByteArray(warning.adminRecord().password), QByteArray("first"));

    // Without "admin", or with no limit, the earlier values stay.
    warning.parseConfigXml("<U MaxUserNum=\"0\"><A Username=\"guard\"/></U>");
    QCOMPARE(warning.maxUserNum(), 8);
    QCOMPARE(QByteArray(warning.adminRecord().password), QByteArray("first"));
    // Neither text that does not parse nor a null pointer clears the admin taken from the earlier
    // list.
    warning.parseConfigXml("garbage");
    warning.parseConfigXml(nullptr);
    QCOMPARE(QByteArray(warning.adminRecord().username), QByteArray("admin"));

    // "Default" values count here, unlike on the account page.
    warning.parseConfigXml("<U><A Username=\"admin\" Password=\"Default\"/></U>");
    // A later list that does hold an admin replaces the stored record, so "first" is gone now.
    QCOMPARE(QByteArray(warning.adminRecord().password), QByteArray("Default"));
}

void TestAccountList::requestBodies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("expected");
    // The login state comes before the status in these arguments, but after it in the body: "2"
    // ends up in LoginStat and "1" in Status.
    const UserRecord r = accountRecord("guard", "abc123", "2", "1", "g@x.cn", "000000000", "0000000000");
    QTest::newRow("add") << UserConfigBody::addOrEdit(r, UserConfigBody::kAdd)
                         << QByteArray("<UserConfig>\r\n<Account\r\nOperationType=\"1\"\r\n"
                                       "Username=\"guard\"\r\nPassword=\"abc123\"\r\nStatus=\"1\"\r\n"
                                       "LoginStat=\"2\"\r\nEmail=\"g@x.cn\"\r\n"
                                       "LocalAuthority=\"000000000\"\r\n"
                                       "RemoteAuthority=\"0000000000\"\r\n/>\r\n</UserConfig>");
    // Relies on a new UserRecord starting with empty fields. An edit writes them as empty
    // attributes and leaves none out.
    UserRecord empty;
    QTest::newRow("edit, empty fields")
        << UserConfigBody::addOrEdit(empty, UserConfigBody::kChange)
        << QByteArray("<UserConfig>\r\n<Account\r\nOperationType=\"3\"\r\nUsername=\"\"\r\n"
                      "Password=\"\"\r\nStatus=\"\"\r\nLoginStat=\"\"\r\nEmail=\"\"\r\n"
                      "LocalAuthority=\"\"\r\nRemoteAuthority=\"\"\r\n/>\r\n</UserConfig>");
    // A delete carries the operation type and the name alone. The types on the wire are 1 for add,
    // 2 for delete and 3 for change.
    QTest::newRow("delete") << UserConfigBody::remove("guard")
                            << QByteArray("<UserConfig>\r\n<Account\r\nOperationType=\"2\"\r\n"
                                          "Username=\"guard\"\r\n/>\r\n</UserConfig>");
    // Values from the recorder or the user never change the structure.
    const UserRecord odd = accountRecord("a\"b'c", "", "", "", "<x>&amp;", "", "");
    // An ampersand is escaped even where the value already looks escaped: "&amp;" becomes
    // "&amp;amp;", so that a parser gives back exactly what was put in.
    QTest::newRow("escaped")
        << UserConfigBody::addOrEdit(odd, UserConfigBody::kChange)
        << QByteArray("<UserConfig>\r\n<Account\r\nOperationType=\"3\"\r\nUsername=\"a&quot;b&apos;c\"\r\n"
                      "Password=\"\"\r\nStatus=\"\"\r\nLoginStat=\"\"\r\nEmail=\"&lt;x&gt;&amp;amp;\"\r\n"
                      "LocalAuthority=\"\"\r\nRemoteAuthority=\"\"\r\n/>\r\n</UserConfig>");
    QTest::newRow("delete escaped") << UserConfigBody::remove("<a&b>")
                                    << QByteArray("<UserConfig>\r\n<Account\r\nOperationType=\"2\"\r\n"
                                                  "Username=\"&lt;a&amp;b&gt;\"\r\n/>\r\n</UserConfig>");
}

void TestAccountList::requestBodies()
{
    QFETCH(QByteArray, body);
    // The comparison is byte for byte, so attribute order and the CR LF line ends are part of what
    // is fixed here.
    QTEST(body, "expected");
}

QTEST_MAIN(TestAccountList)
#include "tst_accountlist.moc"
