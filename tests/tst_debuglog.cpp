// The debug log as a listener on 127.0.0.1:3000 receives it.
#include "common/DebugLog.h"
#include "tests/support/DebugLogPort.h"

#include <QtTest>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <thread>
#include <vector>

namespace {

long long g_fakeNow = 0;
// Forty lower-case letters, the run that the pattern in noLineLostFromSeveralThreads asks for with
// [a-z]{40}. Change the two together.
const char kFiller[] = "abcdefghijklmnopqrstuvwxyzabcdefghijklmn";
long long fakeClock()
{
    return g_fakeNow;
}

// A UDP socket bound to the log's port for the whole run. Other programs on
// the machine log to the same port, so every test marks its lines and skips
// the rest.
class LogListener {
public:
    ~LogListener()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // The object owns the descriptor that bind hands over and closes it in its destructor. On
    // failure the descriptor is negative, so there is nothing to close.
    bool open(QByteArray* error)
    {
        m_fd = DebugLogPort::bind(error);
        return m_fd >= 0;
    }

    // The next datagram that holds the marker, or a null array on time-out.
    QByteArray next(const QByteArray& marker, int timeoutMs = 5000)
    {
        // The limit covers the whole wait and not one datagram, so a steady stream of other
        // programs' lines cannot hold a test up for ever.
        QElapsedTimer waited;
        waited.start();
        // Larger than any UDP payload over IPv4 (65507 bytes), so recv never cuts a line short.
        std::vector<char> buffer(65536);
        while (waited.elapsed() < timeoutMs) {
            pollfd p{m_fd, POLLIN, 0};
            // Waking after 100 ms at the latest lets the loop look at the deadline again. A silent
            // interval and an interrupted poll are treated alike: go round once more.
            if (::poll(&p, 1, 100) <= 0)
                continue;
            const ssize_t n = ::recv(m_fd, buffer.data(), buffer.size(), 0);
            if (n < 0)
                continue;
            QByteArray datagram(buffer.data(), int(n));
            // A datagram without the marker is dropped, not kept for later. A test that sends
            // several marked lines must therefore ask for them in the order it sent them.
            if (datagram.contains(marker))
                return datagram;
        }
        return QByteArray();
    }

private:
    int m_fd = -1;
};

// The process id tells runs side by side apart, the random number the tests and data rows of one
// run. The result holds no space, which the \S+ in the threads test relies on.
QByteArray uniqueMarker(const char* what)
{
    return QByteArray("tst_debuglog-") + what + '-' + QByteArray::number(QCoreApplication::applicationPid())
        + '-' + QByteArray::number(QRandomGenerator::global()->generate());
}

// Goes through mktime so that the seconds stand for local wall time: the stamp a test expects is
// then the same in every time zone.
long long localTime(int year, int month, int day, int hour, int minute, int second)
{
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // Lets mktime find out whether daylight saving holds on that date. A fixed 0 would put summer
    // dates an hour off where clocks change.
    t.tm_isdst = -1;
    return mktime(&t);
}

} // namespace

class TestDebugLog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void lineFormat_data();
    void lineFormat();
    void longMessageIsCut_data();
    void longMessageIsCut();
    void controlCharactersAreEscaped_data();
    void controlCharactersAreEscaped();
    void sameTextGoesToQtDebugOutput();
    void failedSendMakesNewSocket();
    void noLineLostFromSeveralThreads();

private:
    LogListener m_listener;
};

void TestDebugLog::initTestCase()
{
    QByteArray error;
    QVERIFY2(m_listener.open(&error), error.constData());
}

void TestDebugLog::cleanup()
{
    // Runs after each test and each data row, so fakeClock does not stay set for the two tests at
    // the end, which install no clock.
    setDebugLogClock(nullptr);
}

void TestDebugLog::lineFormat_data()
{
    // The rows cover zero padding in all five fields, the last second of a year and the leap day
    // of 2028.
    QTest::addColumn<long long>("when");
    QTest::addColumn<QByteArray>("stamp");
    QTest::newRow("7 January 09:05:03") << localTime(2027, 1, 7, 9, 5, 3)
                                        << QByteArray("[Korvana]:01-07 09:05:03,");
    QTest::newRow("31 December 23:59:59") << localTime(2026, 12, 31, 23, 59, 59)
                                          << QByteArray("[Korvana]:12-31 23:59:59,");
    QTest::newRow("29 February midnight") << localTime(2028, 2, 29, 0, 0, 0)
                                          << QByteArray("[Korvana]:02-29 00:00:00,");
}

void TestDebugLog::lineFormat()
{
    QFETCH(long long, when);
    QFETCH(QByteArray, stamp);

    g_fakeNow = when;
    setDebugLogClock(fakeClock);
    const QByteArray marker = uniqueMarker("format");
    // The first argument, 7 in this test and 0 in the others, leaves no trace in the expected
    // line. 255 through %x gives ff.
    const int sent = debugLog(7, "%s login %d of %s: %x", marker.constData(), 3, "10.0.0.5", 255);

    const QByteArray expected = stamp + marker + " login 3 of 10.0.0.5: ff\n";
    // The return value counts the whole datagram, with the stamp and the line break the log
    // appends, not the message alone.
    QCOMPARE(sent, expected.size());
    QCOMPARE(m_listener.next(marker), expected);
}

void TestDebugLog::longMessageIsCut_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("kept");
    // The limit applies to the message only. The stamp adds 25 bytes and the line break 1, so the
    // longest of these datagrams has 25 + 10599 + 1 = 10625 bytes.
    QTest::newRow("20000 bytes") << 20000 << 10599;
    QTest::newRow("one too many") << 10600 << 10599;
    QTest::newRow("exactly the limit") << 10599 << 10599;
}

void TestDebugLog::longMessageIsCut()
{
    QFETCH(int, length);
    QFETCH(int, kept);

    g_fakeNow = localTime(2027, 3, 4, 5, 6, 7);
    setDebugLogClock(fakeClock);
    const QByteArray marker = uniqueMarker("long");
    // The marker goes first so that it survives the cut and next can find the line. The letters
    // after it cycle, so bytes lost or doubled in the middle show up too.
    QByteArray message = marker + ' ';
    for (int i = 0; message.size() < length; ++i)
        message += char('a' + i % 26);
    message.truncate(length);

    const QByteArray expected = "[Korvana]:03-04 05:06:07," + message.left(kept) + '\n';
    QCOMPARE(debugLog(0, "%s", message.constData()), expected.size());
    QCOMPARE(m_listener.next(marker), expected);
}

void TestDebugLog::controlCharactersAreEscaped_data()
{
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("ending"); // of the format, after the user
    QTest::addColumn<int>("room");          // bytes left for the user at the cut; 0: no cut
    QTest::addColumn<QByteArray>("logged"); // the user as the line shows it
    // The line break becomes the two characters \n and the escape byte the four characters \x1b;
    // the printable [31m after it stays.
    QTest::newRow("a forged line with colours")
        << QByteArray("ad\nmin\x1b[31m") << QByteArray() << 0 << QByteArray("ad\\nmin\\x1b[31m");
    QTest::newRow("tab, return, DEL") << QByteArray("a\tb\rc\x7f") << QByteArray() << 0
                                      << QByteArray("a\\tb\\rc\\x7f");
    // The bytes c2 9b are the UTF-8 form of U+009B, and the log shows the code point as one
    // escape. The literal is split because the compiler would otherwise read the 2 as a further
    // hex digit.
    QTest::newRow("C1 CSI") << QByteArray("a\xc2\x9b" "2J") << QByteArray() << 0 << QByteArray("a\\x9b" "2J");
    // The first character contains the byte 95 and the second is U+00A0, one past the C1 range. A
    // check made byte by byte would escape the 95 and spoil the text.
    QTest::newRow("UTF-8 is no control") << QByteArray("\xe5\xbd\x95\xc2\xa0") << QByteArray() << 0
                                         << QByteArray("\xe5\xbd\x95\xc2\xa0");
    // The format's own line break stays; the one the value brings does not.
    QTest::newRow("the format's final line break")
        << QByteArray("x\n") << QByteArray("\n") << 0 << QByteArray("x\\n\n");
    // The cut never falls inside an escape.
    QTest::newRow("an escape that fits at the cut") << QByteArray("\x1b") << QByteArray() << 4
                                                    << QByteArray("\\x1b");
    // Three bytes are left and the escape needs four, so it is dropped whole instead of leaving
    // \x1 at the end.
    QTest::newRow("an escape past the cut") << QByteArray("\x1b") << QByteArray() << 3 << QByteArray();
}

// What a message carries from outside neither starts a line of its own nor
// reaches the listener's terminal as a control.
void TestDebugLog::controlCharactersAreEscaped()
{
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, ending);
    QFETCH(int, room);
    QFETCH(QByteArray, logged);
    g_fakeNow = localTime(2027, 3, 4, 5, 6, 7);
    setDebugLogClock(fakeClock);
    const QByteArray marker = uniqueMarker("escaped");
    const QByteArray lead = marker + " LoginCoravel user=";
    // Lead, filler and room together make exactly kDebugLogMessageMax, which puts the cut room
    // bytes into the value under test. The filler needs no escaping, so it goes in front of both
    // texts unchanged.
    if (room > 0) {
        const QByteArray filler(kDebugLogMessageMax - lead.size() - room, 'f');
        user.prepend(filler);
        logged.prepend(filler);
    }
    // The ending is part of the format and not of an argument, which is how the log can tell the
    // two line breaks apart. With a break in the format the line ends in two, as the log still
    // adds its own.
    const QByteArray format = "%s LoginCoravel user=%s" + ending;
    const QByteArray expected = "[Korvana]:03-04 05:06:07," + lead + logged + '\n';
    QCOMPARE(debugLog(0, format.constData(), marker.constData(), user.constData()), expected.size());
    QCOMPARE(m_listener.next(marker), expected);
}

namespace {
QLoggingCategory::CategoryFilter g_previousFilter = nullptr;
QByteArray g_captured;

// Turns the log's category on whatever the environment's rules say.
void enableKorvana(QLoggingCategory* category)
{
    // Still null while installFilter runs this over the categories already registered, since the
    // old filter is returned only afterwards. Those categories keep the settings they have.
    if (g_previousFilter)
        g_previousFilter(category);
    if (qstrcmp(category->categoryName(), "korvana") == 0)
        category->setEnabled(QtDebugMsg, true);
}
} // namespace

void TestDebugLog::sameTextGoesToQtDebugOutput()
{
    g_captured.clear();
    // A message handler is a plain function pointer, so the lambda can capture nothing and has to
    // store the text in a global.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext& context, const QString& text) {
            if (qstrcmp(context.category, "korvana") == 0)
                g_captured = text.toUtf8();
        });
    g_fakeNow = localTime(2027, 1, 7, 9, 5, 3);
    setDebugLogClock(fakeClock);
    // Off by default: only the datagram goes out.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) {
        // Rules in the environment could turn the category on, so this half of the test runs only
        // without them.
        debugLog(0, "channel %d offline", 4);
        QVERIFY(g_captured.isEmpty());
    }
    g_previousFilter = QLoggingCategory::installFilter(enableKorvana);
    debugLog(0, "channel %d online", 4);
    // Handler and filter are put back before the comparison, because a QCOMPARE that fails leaves
    // the function at once.
    qInstallMessageHandler(previous);
    QLoggingCategory::installFilter(g_previousFilter);
    QCOMPARE(g_captured, QByteArray("[Korvana]:01-07 09:05:03,channel 4 online"));
}

void TestDebugLog::failedSendMakesNewSocket()
{

    const QByteArray first = uniqueMarker("first");
    QVERIFY(debugLog(0, "%s", first.constData()) > 0);
    QVERIFY(!m_listener.next(first).isNull());
    const int socketInUse = debugLogSocket();
    QVERIFY(socketInUse >= 0);

    // A socket that can no longer send: the next line fails on it.
    ::shutdown(socketInUse, SHUT_WR);
    const QByteArray lost = uniqueMarker("lost");
    const int failed = debugLog(0, "%s", lost.constData());
    QCOMPARE(failed, 0); // the result of closing the broken socket
    // The log has given up the broken descriptor and does not replace it yet; that is left to the
    // next debugLog call.
    QCOMPARE(debugLogSocket(), -1);

    // The line after it makes a new socket and arrives.
    const QByteArray after = uniqueMarker("after");
    const int sent = debugLog(0, "%s", after.constData());
    QVERIFY(sent > after.size());
    QVERIFY(debugLogSocket() >= 0);
    const QByteArray received = m_listener.next(after);
    // This test runs on the real clock, so the stamp is not known in advance: size and ending are
    // compared instead of the whole line.
    QCOMPARE(received.size(), sent);
    QVERIFY(received.endsWith(after + '\n'));
}

void TestDebugLog::noLineLostFromSeveralThreads()
{

    constexpr int kThreads = 8;
    constexpr int kLines = 250;
    const QByteArray marker = uniqueMarker("threads");

    // Read while the threads write, so that the burst never fills the buffer.
    QSet<QByteArray> received;
    // The reader thread alone uses this list, the set and the listener until reader.join returns.
    // After that the main thread can read them without a lock.
    QList<QByteArray> malformed;
    std::atomic<bool> writersDone{false};
    std::thread reader([&] {
        // Invalid until the writers are done, so the ten seconds for late lines count from the end
        // of the writing. Without that limit one lost line would keep the loop from ending.
        QElapsedTimer sinceDone;
        while (received.size() < kThreads * kLines) {
            if (writersDone.load() && !sinceDone.isValid())
                sinceDone.start();
            if (sinceDone.isValid() && sinceDone.elapsed() > 10000)
                break;
            // A short wait, so that the loop looks at writersDone several times a second even when
            // nothing arrives.
            const QByteArray line = m_listener.next(marker, 200);
            if (line.isNull())
                continue;
            static const QRegularExpression form(QStringLiteral(
                "^\\[Korvana\\]:\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d,\\S+ t(\\d+) n(\\d+) [a-z]{40}\\n$"));
            if (!form.match(QString::fromLatin1(line)).hasMatch())
                malformed << line;
            // The key is the text after the stamp's comma. Being a set, it counts a line that came
            // twice once, so a duplicate cannot make up for a lost one.
            received.insert(line.mid(line.indexOf(',') + 1));
        }
    });

    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is copied because the loop changes it while the threads run. The
        // marker can be a reference, as it outlives the joins.
        writers.emplace_back([t, &marker] {
            for (int n = 0; n < kLines; ++n)
                debugLog(0, "%s t%d n%d %s", marker.constData(), t, n, kFiller);
        });
    }
    for (std::thread& w : writers)
        w.join();
    writersDone.store(true);
    reader.join();

    QVERIFY2(malformed.isEmpty(), malformed.value(0).constData());
    QCOMPARE(received.size(), kThreads * kLines);
    // Malformed lines enter the set as well, so the right count proves little by itself. Each of
    // the 2000 texts is looked up exactly.
    for (int t = 0; t < kThreads; ++t)
        for (int n = 0; n < kLines; ++n)
            QVERIFY(received.contains(marker + " t" + QByteArray::number(t) + " n"
                                      + QByteArray::number(n) + ' ' + kFiller + '\n'));
}

QTEST_GUILESS_MAIN(TestDebugLog)
#include "tst_debuglog.moc"
