// The simulated recorder's downloads by time through the VX_* calls alone:
// the MP4 file read back with FFmpeg, the progress statuses, the ends by
// stop, logout and cleanup, the refusals and the download faults.
#include "tests/support/Mp4ReadBack.h"
#include "tests/support/SimRecorderSession.h"
#include "tests/support/Yesterday.h"
#include "vexanet.h"
#include "vexanet_sim.h"

#include <QDate>
#include <QDomDocument>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Yesterday on channel 1 (with sound): ten minutes, a gap, four seconds.
// Every day, all day, on every channel.
const char* kAllDay = R"("segments": [{"start": "00:00:00", "end": "24:00:00"}])";

const char* kSpans = R"("recordings": {"downloadSpeed": 60, "segments": [
    {"channel": 1, "daysBack": 1, "start": "08:00:00", "end": "08:10:00", "type": "A"},
    {"channel": 1, "daysBack": 1, "start": "08:20:00", "end": "08:20:04", "type": "B"},
    {"channel": 2, "daysBack": 1, "start": "00:00:00", "end": "24:00:00", "type": "A"}]})";

struct Progress {
    QString position;
    bool hasStamp = false;
    qint64 stamp = 0;
};

} // namespace

class TestVexanetDownload : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void downloadWritesTheRecordedSpan();
    void downloadsThatAreRefused();
    void answeredByReply_data();
    void answeredByReply();
    void endsLeaveAPlayableFile_data();
    void endsLeaveAPlayableFile();
    void stallAndTimestampFaults();

private:
    void useProfile(const QByteArray& json);
    QList<Progress> progressOf(int login, size_t from);
    bool waitForStatus(int login, int status, size_t from, int ms = 10000);

    Events m_events;
    SimRecorderSession m_session{m_events};
    std::unique_ptr<QTemporaryDir> m_dir; // each test's own: a download never replaces a file
};

void TestVexanetDownload::init()
{
    Events::current = &m_events;
    m_dir = std::make_unique<QTemporaryDir>();
    useProfile("{" + QByteArray(kFastDelays) + ", " + kSpans + "}");
}

void TestVexanetDownload::cleanup()
{
    m_session.end();
    m_events.clear();
}

void TestVexanetDownload::useProfile(const QByteArray& json)
{
    QVERIFY(m_session.useProfile(json));
}

QList<Progress> TestVexanetDownload::progressOf(int login, size_t from)
{
    QList<Progress> out;
    const std::vector<Event> all = m_events.all();
    for (size_t i = from; i < all.size(); ++i) {
        const Event& e = all[i];
        if (e.reply || e.handle != login || e.code != VX_STATUS_DOWNLOAD_POS)
            continue;
        QDomDocument doc;
        doc.setContent(e.text);
        const QDomElement root = doc.documentElement();
        Progress p;
        p.position = root.attribute("DownloadPos");
        p.hasStamp = root.hasAttribute("Timestamp");
        p.stamp = root.attribute("Timestamp").toLongLong();
        out.push_back(p);
    }
    return out;
}

bool TestVexanetDownload::waitForStatus(int login, int status, size_t from, int ms)
{
    return m_events.waitFor([&](const Event& e) { return !e.reply && e.handle == login && e.code == status; },
                            nullptr, from, ms);
}

void TestVexanetDownload::downloadWritesTheRecordedSpan()
{
    // From 08:09:00 (a key frame) to 08:20:30: one minute, the gap left out,
    // then four seconds.
    const int h = m_session.loginOk();
    const QString path = m_dir->filePath("span.mp4");
    const size_t from = m_events.mark();
    QCOMPARE(VX_DownloadByTime(h, 1, yesterdayAt("080900"), yesterdayAt("082030"), path.toLocal8Bit()), 0);
    QVERIFY(waitForStatus(h, VX_STATUS_DOWNLOAD_END, from));

    const QList<Progress> progress = progressOf(h, from);
    QVERIFY(progress.size() >= 2);
    QCOMPARE(progress.last().position, QStringLiteral("100"));
    int before = -1;
    for (int i = 0; i + 1 < progress.size(); ++i) {
        const int pos = progress[i].position.toInt();
        QVERIFY(pos >= before && pos < 100);
        before = pos;
        // Recording time of the day, inside the span.
        QVERIFY(progress[i].hasStamp);
        QVERIFY(progress[i].stamp >= (8 * 60 + 9) * 60000 && progress[i].stamp <= (8 * 60 + 20) * 60000 + 30000);
    }
    const FileFacts f = readBack(path);
    QVERIFY(f.opened);
    QCOMPARE(f.video, AV_CODEC_ID_H264);
    QVERIFY(f.audio);
    QCOMPARE(f.width, VXSIM_MAIN_WIDTH);
    QCOMPARE(f.height, VXSIM_MAIN_HEIGHT);
    QVERIFY2(qAbs(f.seconds - 64.0) < 1.0, qPrintable(QString::number(f.seconds)));
    QVERIFY(f.pictures >= 64 * VXSIM_FPS - 2);
    // The channel's own picture, from the main stream.
    int x, y, w, hh, cy, cu, cv;
    vxsim_patch_rect(0, &x, &y, &w, &hh);
    vxsim_patch_yuv(1, 0, &cy, &cu, &cv);
    const int px = x + w / 2, py = y + hh / 2;
    QVERIFY(qAbs(uchar(f.y[py * f.width + px]) - cy) <= 4);
    QVERIFY(qAbs(uchar(f.u[(py / 2) * (f.width / 2) + px / 2]) - cu) <= 4);
    QVERIFY(qAbs(uchar(f.v[(py / 2) * (f.width / 2) + px / 2]) - cv) <= 4);
    // Channel 2 has no sound; a download of a minute starting inside a key
    // interval begins at the key frame before it.
    const QString other = m_dir->filePath("other.mp4");
    const size_t mark = m_events.mark();
    QCOMPARE(VX_DownloadByTime(h, 2, yesterdayAt("120001"), yesterdayAt("120100"), other.toLocal8Bit()), 0);
    QVERIFY(waitForStatus(h, VX_STATUS_DOWNLOAD_END, mark));
    const FileFacts g = readBack(other);
    QVERIFY(!g.audio);
    QVERIFY2(qAbs(g.seconds - 60.0) < 1.0, qPrintable(QString::number(g.seconds)));
}

void TestVexanetDownload::downloadsThatAreRefused()
{
    const int h = m_session.loginOk();
    const QByteArray file = m_dir->filePath("x.mp4").toLocal8Bit();
    const QByteArray a = yesterdayAt("080000"), b = yesterdayAt("080100");
    const QByteArray nextDay = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toLatin1() + "000100";
    struct Case {
        const char* what;
        int login, channel;
        QByteArray start, end, path;
    } cases[] = {
        {"unknown login", h + 100, 1, a, b, file},
        {"channel 0", h, 0, a, b, file},
        {"channel past the last", h, 17, a, b, file},
        {"start equals end", h, 1, a, a, file},
        {"start after end", h, 1, b, a, file},
        {"not 14 digits", h, 1, a.left(12), b, file},
        {"no such hour", h, 1, yesterdayAt("250000"), b, file},
        {"another day", h, 1, a, nextDay, file},
        {"no folder", h, 1, a, b, "/no/such/folder/x.mp4"},
        {"a folder, no file", h, 1, a, b, m_dir->path().toLocal8Bit() + "/"},
    };
    for (const Case& c : cases)
        QVERIFY2(VX_DownloadByTime(c.login, c.channel, c.start, c.end, c.path) == -1, c.what);
    QVERIFY(!QFileInfo::exists(QString::fromLocal8Bit(file)));
    QCOMPARE(VX_StopDownload(h, 1), -1);
    QCOMPARE(VX_DownloadByTime(h, 1, nullptr, b, file), -1);
    QCOMPARE(VX_DownloadByTime(h, 1, a, b, nullptr), -1);
}

void TestVexanetDownload::answeredByReply_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("callResult");
    QTest::newRow("nothing recorded") << QByteArray() << QByteArray("081000") << -15 << 0;
    QTest::newRow("without right 6")
        << QByteArray(R"("accounts": [{"user": "admin", "password": "123456"},
                        {"user": "guest", "password": "g", "remoteRights": "1111101111"}])")
        << QByteArray("080000") << -12 << -12;
    QTest::newRow("above the limit") << QByteArray(R"("recordings": {"maxDownloads": 0})")
                                      << QByteArray("080000") << -14 << 0;
}

void TestVexanetDownload::answeredByReply()
{
    QFETCH(QByteArray, profile);
    QFETCH(QByteArray, start);
    QFETCH(int, result);
    QFETCH(int, callResult);
    if (!profile.isEmpty())
        useProfile("{" + QByteArray(kFastDelays) + ", " + profile + "}");
    const int h = result == -12 ? m_session.loginOk("guest", "g") : m_session.loginOk();
    QVERIFY(h > 0);
    const QString path = m_dir->filePath("answered.mp4");
    const size_t from = m_events.mark();
    QCOMPARE(VX_DownloadByTime(h, 1, yesterdayAt(start), yesterdayAt("081500"), path.toLocal8Bit()), callResult);
    Event e;
    QVERIFY(m_events.waitFor([&](const Event& x) { return x.reply && x.handle == h && VX_REPLY_CODE(x.code) == 3013; },
                             &e, from));
    QCOMPARE(VX_REPLY_RESULT(e.code), result);
    QTest::qWait(100);
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(progressOf(h, from).isEmpty());
}

void TestVexanetDownload::endsLeaveAPlayableFile_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("stop") << 0;
    QTest::newRow("logout") << 1;
    QTest::newRow("cleanup") << 2;
}

void TestVexanetDownload::endsLeaveAPlayableFile()
{
    QFETCH(int, how);
    useProfile("{" + QByteArray(kFastDelays) + R"(, "recordings": {"downloadSpeed": 10, )" + kAllDay + "}}");
    const int h = m_session.loginOk();
    const QString path = m_dir->filePath(QString("ended%1.mp4").arg(how));
    const size_t from = m_events.mark();
    QCOMPARE(VX_DownloadByTime(h, 3, yesterdayAt("100000"), yesterdayAt("110000"), path.toLocal8Bit()), 0);
    QVERIFY(waitForStatus(h, VX_STATUS_DOWNLOAD_POS, from));
    if (how == 0) {
        QCOMPARE(VX_StopDownload(h, 2), -1); // not that channel
        QCOMPARE(VX_StopDownload(h, 3), 0);
    } else if (how == 1) {
        QCOMPARE(VX_Logout(h), 0);
    } else {
        m_session.end();
    }
    const size_t after = m_events.mark();
    const FileFacts f = readBack(path);
    QVERIFY(f.opened);
    QCOMPARE(f.video, AV_CODEC_ID_H264);
    QVERIFY(f.pictures >= VXSIM_FPS);
    QVERIFY(f.seconds > 1.0 && f.seconds < 600.0);
    QTest::qWait(700);
    QCOMPARE(m_events.mark(), after); // nothing of it afterwards
    if (how == 0) {
        // The channel takes a new download at once.
        const QString again = m_dir->filePath("again.mp4");
        QCOMPARE(VX_DownloadByTime(h, 3, yesterdayAt("100000"), yesterdayAt("100010"), again.toLocal8Bit()), 0);
        QVERIFY(waitForStatus(h, VX_STATUS_DOWNLOAD_END, after));
    }
}

void TestVexanetDownload::stallAndTimestampFaults()
{
    // The first download stalls at 30 %; the next two end with their replies;
    // the one after completes. Every report lacks its Timestamp.
    useProfile("{" + QByteArray(kFastDelays) + ", " + R"("recordings": {"downloadSpeed": 20, )" + kAllDay + R"(},
               "faults": {"downloadStall": {"atPercent": 30, "downloads": 1},
                          "downloadResults": [-16, -3], "downloadResultAt": 10,
                          "downloadTimestamp": "missing"}})");
    const int h = m_session.loginOk();
    const QByteArray start = yesterdayAt("100000"), end = yesterdayAt("100200");
    auto download = [&](const char* name) {
        return VX_DownloadByTime(h, 2, start, end, m_dir->filePath(name).toLocal8Bit());
    };
    size_t from = m_events.mark();
    QCOMPARE(download("stalled.mp4"), 0);
    QVERIFY(waitForStatus(h, VX_STATUS_DOWNLOAD_POS, from));
    QTest::qWait(1500);
    const QList<Progress> stalled = progressOf(h, from);
    QVERIFY(!stalled.isEmpty());
    for (const Progress& p : stalled) {
        QVERIFY(p.position.toInt() < 30);
        QVERIFY(!p.hasStamp);
    }
    QVERIFY(!waitForStatus(h, VX_STATUS_DOWNLOAD_END, from, 10));
    QCOMPARE(download("refused.mp4"), -1); // that channel still downloads
    QCOMPARE(VX_StopDownload(h, 2), 0);

    for (int result : {-16, -3}) {
        from = m_events.mark();
        QCOMPARE(download(qPrintable(QString("ended%1.mp4").arg(result))), 0);
        Event e;
        QVERIFY(m_events.waitFor(
            [&](const Event& x) { return x.reply && x.handle == h && VX_REPLY_CODE(x.code) == 3013; }, &e, from));
        QCOMPARE(VX_REPLY_RESULT(e.code), result);
        QVERIFY(!waitForStatus(h, VX_STATUS_DOWNLOAD_END, from, 300));
    }
    from = m_events.mark();
    QCOMPARE(download("complete.mp4"), 0);
    QVERIFY(waitForStatus(h, VX_STATUS_DOWNLOAD_END, from));
    QCOMPARE(progressOf(h, from).last().position, QStringLiteral("100"));
    QVERIFY(qAbs(readBack(m_dir->filePath("complete.mp4")).seconds - 120.0) < 1.0);

    // A shifted Timestamp: the recording time plus the shift.
    useProfile("{" + QByteArray(kFastDelays) + ", " + R"("recordings": {"downloadSpeed": 20, )" + kAllDay + R"(},
               "faults": {"downloadTimestamp": {"shiftMs": -90000}}})");
    const int h2 = m_session.loginOk();
    from = m_events.mark();
    QCOMPARE(VX_DownloadByTime(h2, 2, start, end, m_dir->filePath("shifted.mp4").toLocal8Bit()), 0);
    QVERIFY(waitForStatus(h2, VX_STATUS_DOWNLOAD_END, from));
    const Progress first = progressOf(h2, from).first();
    QVERIFY(first.hasStamp);
    QVERIFY(first.stamp >= 10 * 3600000 - 90000 && first.stamp < 10 * 3600000 + 120000 - 90000);
}

QTEST_GUILESS_MAIN(TestVexanetDownload)
#include "tst_vexanetdownload.moc"
