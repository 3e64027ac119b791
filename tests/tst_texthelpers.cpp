/*
 * Checks text conversions against fixed expected bytes: hex digits to bytes, text to GBK hex, XML
 * escaping and the escaping of control characters. The table-driven tests take their rows from the
 * slot with the same name plus _data, and QFETCH reads the columns by name. Where the caller
 * supplies the output buffer, it is first filled with a non-zero pattern, so a missing terminator
 * or a write past the given capacity shows up. The tests share no state and may run in any order.
 */
#include "common/TextHelpers.h"
#include "platform/common/EscapedControls.h"

#include <QtTest>

#include <cstring>

// QtTest runs the private slots in the order of their declaration and pairs X with X_data by name,
// so renaming one without the other leaves the test without its rows.
class TestTextHelpers : public QObject {
    Q_OBJECT
private slots:
    void hexToBytes_data();
    void hexToBytes();
    void hexToBytesNeverPassesCapacity();
    void toGbkHex_data();
    void toGbkHex();
    void xmlEscaped_data();
    void xmlEscaped();
    void controlsEscaped_data();
    void controlsEscaped();
    void utf8EscapesEndWithTheRoom_data();
    void utf8EscapesEndWithTheRoom();
};

void TestTextHelpers::hexToBytes_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("mixed case") << QByteArray("4a6B") << 0 << QByteArray("\x4a\x6b");
    // No digits counts as failure (-1), not as an empty result.
    QTest::newRow("empty") << QByteArray("") << -1 << QByteArray();
    // The call succeeds with a zero byte in the middle, but the check reads out as a C string, so
    // 41 00 42 compares as "A" and the 42 is not looked at.
    QTest::newRow("zero ends output") << QByteArray("410042") << 0 << QByteArray("A");
    QTest::newRow("gbk name") << QByteArray("c9e3cff1bbfa") << 0
                              << QByteArray("\xc9\xe3\xcf\xf1\xbb\xfa");
}

void TestTextHelpers::hexToBytes()
{
    QFETCH(QByteArray, hex);
    QFETCH(int, result);
    QFETCH(QByteArray, bytes);
    char out[64];
    // With no zero in the buffer beforehand, the string ends at the right place only if the call
    // wrote the terminator itself.
    std::memset(out, 0x7f, sizeof(out));
    // The leading :: is needed because the test slot of the same name hides the free function.
    // When -1 is returned the buffer's content is not compared.
    QCOMPARE(::hexToBytes(hex.constData(), out, sizeof(out)), result);
    if (result == 0)
        QCOMPARE(QByteArray(out), bytes);
}

// Input that is too long is cut and still returns 0: 1000 pairs into 16 bytes give 15 letters and
// the terminator. The 8 extra bytes behind them act as a guard and must keep 0x55.
void TestTextHelpers::hexToBytesNeverPassesCapacity()
{
    const QByteArray hex = QByteArray("41").repeated(1000);
    char out[16 + 8];
    std::memset(out, 0x55, sizeof(out));
    QCOMPARE(::hexToBytes(hex.constData(), out, 16), 0);
    QCOMPARE(std::strlen(out), size_t(15));
    for (size_t i = 16; i < sizeof(out); ++i)
        QCOMPARE(out[i], char(0x55));
    QCOMPARE(::hexToBytes(hex.constData(), nullptr, 16), -1);
    QCOMPARE(::hexToBytes(nullptr, out, 16), -1);
}

void TestTextHelpers::toGbkHex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hex");
    QTest::newRow("ascii") << QStringLiteral("AB") << QStringLiteral("4142");
    QTest::newRow("empty") << QString() << QString();
    // Three characters become six GBK bytes, written as twelve lower-case digits. They are the
    // same digits as in the "gbk name" row of hexToBytes, so the two directions agree.
    QTest::newRow("chinese") << QString::fromUtf8("\xe6\x91\x84\xe5\x83\x8f\xe6\x9c\xba")
                             << QStringLiteral("c9e3cff1bbfa");
}

void TestTextHelpers::toGbkHex()
{
    QFETCH(QString, text);
    QFETCH(QString, hex);
    QCOMPARE(::toGbkHex(text), hex);
}

// QtTest stores column values as meta types, so this must stand at file scope before the first
// addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(XmlEscapeOptions)

void TestTextHelpers::xmlEscaped_data()
{
    QTest::addColumn<XmlEscapeOptions>("options");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("escaped");
    const XmlEscapeOptions all = XmlEscapeApostrophe | XmlEscapeBlanks | XmlDropNul;
    const QByteArray markup("a&b<c>d\"e");
    const QByteArray markupOut("a&amp;b&lt;c&gt;d&quot;e");
    const QByteArray apostrophe("it's");
    const QByteArray blanks("a\tb\nc\rd");
    // The explicit length keeps the byte after the NUL; without it the array would end at "a".
    const QByteArray nul("a\0b", 3);
    // Other control bytes, DEL and UTF-8 go out as they are under every option.
    const QByteArray other("\x01\x1b\x7f\xe6\x91\x84 ;#x");

    // QtTest checks each value's type against its column, hence the explicit XmlEscapeOptions
    // around a single flag.
    QTest::newRow("markup, no options") << XmlEscapeOptions(XmlEscapeMarkupOnly) << markup << markupOut;
    QTest::newRow("markup, all options") << all << markup << markupOut;
    // Entities already present are not recognised, so escaping the same text twice changes it
    // twice.
    QTest::newRow("entity text is escaped again")
        << XmlEscapeOptions(XmlEscapeMarkupOnly) << QByteArray("&amp;") << QByteArray("&amp;amp;");

    // In the "kept" rows the other options are on and only the one in question is off; the
    // matching row then sets that one alone. Together they show that no option does another's
    // work.
    QTest::newRow("apostrophe kept") << XmlEscapeOptions(XmlEscapeBlanks | XmlDropNul) << apostrophe
                                     << apostrophe;
    QTest::newRow("apostrophe escaped") << XmlEscapeOptions(XmlEscapeApostrophe) << apostrophe
                                        << QByteArray("it&apos;s");

    QTest::newRow("blanks kept") << XmlEscapeOptions(XmlEscapeApostrophe | XmlDropNul) << blanks
                                 << blanks;
    QTest::newRow("blanks escaped") << XmlEscapeOptions(XmlEscapeBlanks) << blanks
                                    << QByteArray("a&#9;b&#10;c&#13;d");

    QTest::newRow("nul kept") << XmlEscapeOptions(XmlEscapeApostrophe | XmlEscapeBlanks) << nul << nul;
    QTest::newRow("nul dropped") << XmlEscapeOptions(XmlDropNul) << nul << QByteArray("ab");
    QTest::newRow("only nuls dropped") << XmlEscapeOptions(XmlDropNul) << QByteArray(3, '\0')
                                       << QByteArray("");

    QTest::newRow("other bytes, no options") << XmlEscapeOptions(XmlEscapeMarkupOnly) << other << other;
    QTest::newRow("other bytes, all options") << all << other << other;
    QTest::newRow("empty") << all << QByteArray() << QByteArray();
}

void TestTextHelpers::xmlEscaped()
{
    QFETCH(XmlEscapeOptions, options);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, escaped);
    QCOMPARE(::xmlEscaped(value, options), escaped);
}

void TestTextHelpers::controlsEscaped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QStringLiteral("nvr.local") << QStringLiteral("nvr.local");
    QTest::newRow("tab, line feed, return") << QStringLiteral("a\tb\nc\rd") << QStringLiteral("a\\tb\\nc\\rd");
    QTest::newRow("an escape sequence") << QStringLiteral("\x1b[31mred") << QStringLiteral("\\x1b[31mred");
    QTest::newRow("NUL and BEL") << QString(QChar(0)) + QStringLiteral("\x07") << QStringLiteral("\\x00\\x07");
    QTest::newRow("DEL") << QStringLiteral("a\x7f") << QStringLiteral("a\\x7f");
    // U+009B is the two bytes C2 9B in UTF-8 but yields a single escape, \x9b, named after the
    // character and not its bytes.
    QTest::newRow("C1: CSI") << QString(QChar(0x9b)) + QStringLiteral("2J") << QStringLiteral("\\x9b2J");
    QTest::newRow("C1: first and last") << QString(QChar(0x80)) + QChar(0x9f) << QStringLiteral("\\x80\\x9f");
    // Their UTF-8 holds bytes 80 to 9F that are no C1 character.
    QTest::newRow("no control") << QString::fromUtf8("\xc2\xa0\xc3\xa9\xe5\xbd\x95\xe2\x80\x9c")
                                << QString::fromUtf8("\xc2\xa0\xc3\xa9\xe5\xbd\x95\xe2\x80\x9c");
}

// One rule for what reaches a terminal or a log line, whether the text is
// held as UTF-16 or as UTF-8 bytes.
void TestTextHelpers::controlsEscaped()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(platformtext::escapedControls(text), shown);
    const QByteArray utf8 = text.toUtf8();
    char out[256];
    // The size is passed along because the text may hold a NUL, which must come out as \x00 and
    // not end the input. The returned length leaves out the terminator, which out[n] then checks.
    const size_t n = platformtext::escapeControlsUtf8(utf8.constData(), size_t(utf8.size()), out, sizeof(out));
    QCOMPARE(QByteArray(out, int(n)), shown.toUtf8());
    QCOMPARE(out[n], '\0');
}

void TestTextHelpers::utf8EscapesEndWithTheRoom_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QByteArray>("kept");
    // Two letters, four characters of escape and the zero need exactly 7 bytes. With 6, the escape
    // is left out whole and never cut in the middle.
    QTest::newRow("all fits") << QByteArray("ab\x1b") << 7 << QByteArray("ab\\x1b");
    QTest::newRow("no room for the escape") << QByteArray("ab\x1b") << 6 << QByteArray("ab");
    // The raw bytes and a zero would just fit in 5, so this row also fails if the character is
    // passed on unescaped for lack of room.
    QTest::newRow("no room for a C1 escape") << QByteArray("ab\xc2\x9b") << 5 << QByteArray("ab");
    // One byte of the capacity belongs to the terminator, which leaves three letters out of a room
    // of 4.
    QTest::newRow("plain bytes up to the room") << QByteArray("abcdef") << 4 << QByteArray("abc");
    QTest::newRow("room for the zero alone") << QByteArray("\n") << 1 << QByteArray();
}

void TestTextHelpers::utf8EscapesEndWithTheRoom()
{
    QFETCH(QByteArray, text);
    QFETCH(int, capacity);
    QFETCH(QByteArray, kept);
    char out[16];
    // The buffer is larger than any capacity in the rows, so the bytes from capacity onwards can
    // be checked for their fill afterwards.
    std::memset(out, 0x55, sizeof(out));
    const size_t n = platformtext::escapeControlsUtf8(text.constData(), size_t(text.size()), out, size_t(capacity));
    QCOMPARE(QByteArray(out, int(n)), kept);
    QCOMPARE(out[n], '\0');
    for (size_t i = size_t(capacity); i < sizeof(out); ++i)
        QCOMPARE(out[i], char(0x55));
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
