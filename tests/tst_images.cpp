// The pictures the program loads by name from its folder, as it loads them.
#include <QtTest>
#include <QImage>
#include <QMovie>

namespace {

// Paths start at the folder of the test executable, not at the working directory, so the pictures
// must lie in image/ beside the built test.
QString imageFile(const QString& name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/image/") + name;
}

// Mean difference of two pictures over all channels, 0 to 255.
double difference(const QImage& a, const QImage& b)
{
    // Both pictures are brought to ARGB32 first, so that a scan line can be read as an array of
    // QRgb and alpha exists whatever format the file had.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    // The bounds come from the first picture alone, so the second must be at least as wide and as
    // high.
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col]))
                + std::abs(qBlue(p[col]) - qBlue(q[col])) + std::abs(qAlpha(p[col]) - qAlpha(q[col]));
    }
    // The sum holds four channel differences per pixel, hence the 4.0. Opaque black against opaque
    // white gives (255 * 3 + 0) / 4 = 191.25, because the equal alpha counts too.
    return sum / (4.0 * x.width() * x.height());
}

} // namespace

// Each _data slot fills the table for the slot without that suffix, which Qt Test then runs once
// per row.
class TestImages : public QObject {
    Q_OBJECT
private slots:
    void loadsAtItsSize_data();
    void loadsAtItsSize();
    void activeDiffersFromNormal_data();
    void activeDiffersFromNormal();
    void waitAnimation();
};

void TestImages::loadsAtItsSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    // One base name makes two rows. "tp_MainView" gives tp_MainView.png and tp_MainViewA.png, and
    // both must have the same size.
    auto pair = [](const QString& base, QSize size) {
        QTest::newRow(qPrintable(base)) << base + QStringLiteral(".png") << size;
        QTest::newRow(qPrintable(base + 'A')) << base + QStringLiteral("A.png") << size;
    };
    for (const char* tab : {"MainView", "RemotePlayback", "DeviceManagement", "SystemSettings",
                            "SystemConfiguration", "AccountManagement", "LogSearch"})
        pair(QStringLiteral("tp_") + tab, QSize(20, 20));
    for (const char* b : {"full", "stop", "patrol", "record", "1", "4", "6", "8", "9", "10", "13",
                          "16", "25", "36", "49", "64"})
        pair(QStringLiteral("mvc_") + b, QSize(24, 24));
    for (const char* b : {"close", "snap", "voice", "record", "talk"})
        pair(QStringLiteral("vc_") + b, QSize(20, 20));
    for (const char* b : {"up", "down", "left", "right", "leftUp", "rightUp", "leftDown",
                          "rightDown", "auto", "increase", "decrease"})
        pair(QStringLiteral("ptz_") + b, QSize(26, 26));
    for (const char* b : {"watch", "presetRun", "presetEdit", "presetDelete"})
        pair(QStringLiteral("ptz_") + b, QSize(22, 22));
    pair(QStringLiteral("ActionBtn"), QSize(26, 26));
    pair(QStringLiteral("btnCommon"), QSize(91, 23));
    pair(QStringLiteral("mw_close"), QSize(27, 27));
    // These icons have no A picture, so they skip pair(). "Online" becomes icnOnline.png.
    for (const char* icon : {"Online", "Offline", "Service", "Record", "Play", "PlayRecord",
                             "ErrPwCamera", "Group", "Alarm", "ErrPwService"})
        QTest::newRow(icon) << QStringLiteral("icn%1.png").arg(QLatin1String(icon)) << QSize(16, 16);
    // Pictures without an A partner, listed by full file name because their sizes differ from one
    // to the next.
    const struct {
        const char* name;
        QSize size;
    } single[] = {{"ptz_light.png", {26, 26}},  {"ptz_focus.png", {26, 26}},
                  {"ptz_range.png", {26, 26}},  {"ptz_speed.png", {216, 29}},
                  {"dl_btnUp.png", {217, 34}},  {"dl_btnDown.png", {217, 34}},
                  {"mv_leftShow.png", {10, 10}}, {"mv_leftHide.png", {10, 10}},
                  {"RecordStatus.png", {20, 20}}, {"login.png", {1920, 1080}},
                  {"mw_title.png", {1280, 40}}, {"af_title.png", {600, 27}},
                  {"drop_title.png", {600, 27}}};
    for (const auto& s : single)
        QTest::newRow(s.name) << QString::fromLatin1(s.name) << s.size;
}

void TestImages::loadsAtItsSize()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QImage image(imageFile(name));
    // QImage reports an unreadable file only by being null. Checking that first names the missing
    // path instead of showing a mere size mismatch.
    QVERIFY2(!image.isNull(), qPrintable(imageFile(name)));
    QCOMPARE(image.size(), size);
}

void TestImages::activeDiffersFromNormal_data()
{
    QTest::addColumn<QString>("base");
    // The same bases that loadsAtItsSize_data() hands to pair(), written out again by hand. A base
    // added there is compared here only if it is added to this list as well.
    for (const char* base :
         {"tp_MainView", "tp_RemotePlayback", "tp_DeviceManagement", "tp_SystemSettings",
          "tp_SystemConfiguration", "tp_AccountManagement", "tp_LogSearch", "mvc_full", "mvc_stop",
          "mvc_patrol", "mvc_record", "mvc_1", "mvc_4", "mvc_6", "mvc_8", "mvc_9", "mvc_10", "mvc_13",
          "mvc_16", "mvc_25", "mvc_36", "mvc_49", "mvc_64", "vc_close", "vc_snap", "vc_voice",
          "vc_record", "vc_talk", "ptz_up", "ptz_down", "ptz_left", "ptz_right", "ptz_leftUp",
          "ptz_rightUp", "ptz_leftDown", "ptz_rightDown", "ptz_auto", "ptz_increase", "ptz_decrease",
          "ptz_watch", "ptz_presetRun", "ptz_presetEdit", "ptz_presetDelete", "ActionBtn",
          "btnCommon", "mw_close"})
        QTest::newRow(base) << QString::fromLatin1(base);
}

void TestImages::activeDiffersFromNormal()
{
    QFETCH(QString, base);
    const QImage normal(imageFile(base + QStringLiteral(".png")));
    const QImage active(imageFile(base + QStringLiteral("A.png")));
    // A null picture has no pixels, and difference() would divide zero by zero. The limit of 25
    // below is a mean over four channels: if alpha stays the same, the three colours must differ
    // by more than 33 on average.
    QVERIFY(!normal.isNull() && !active.isNull());
    // Told apart at a glance: far more than a shade.
    QVERIFY2(difference(normal, active) > 25, qPrintable(QString::number(difference(normal, active))));
}

void TestImages::waitAnimation()
{
    // The animation lies in images/, not in image/, so imageFile() cannot build its path.
    QMovie movie(QCoreApplication::applicationDirPath() + QStringLiteral("/images/wait.gif"));
    QVERIFY(movie.isValid());
    // This also makes sure that the list read by frames.first() below is not empty.
    QVERIFY(movie.frameCount() >= 8);
    QCOMPARE(movie.loopCount(), -1); // forever

    QList<QImage> frames;
    for (int i = 0; i < movie.frameCount(); ++i) {
        QVERIFY(movie.jumpToFrame(i));
        // Every frame is stored, since currentImage() gives just the one last jumped to and the
        // loop below compares neighbours.
        frames << movie.currentImage().convertToFormat(QImage::Format_ARGB32);
    }
    const QImage& first = frames.first();
    // The pixel reads below use fixed coordinates up to 39, so the size has to be settled first.
    QCOMPARE(first.size(), QSize(40, 40));
    int opaque = 0;
    for (int i = 0; i < frames.size(); ++i) {
        const QImage& f = frames.at(i);
        // Transparent around the spinner in every frame, and the same pixels
        // drawn each time: nothing piles up as it turns.
        for (QPoint corner : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 39), QPoint(39, 39), QPoint(20, 20)})
            QCOMPARE(qAlpha(f.pixel(corner)), 0);
        int count = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                count += qAlpha(f.pixel(x, y)) > 0 ? 1 : 0;
        // The first frame sets the count that the later frames must match exactly.
        if (i == 0)
            opaque = count;
        QCOMPARE(count, opaque);
        if (i > 0)
            QVERIFY(difference(f, frames.at(i - 1)) > 1);
    }
    // More than 100 of the 1600 pixels must be drawn, even if only partly opaque.
    QVERIFY(opaque > 100);
}

// The macro creates the application object before the tests run, and applicationDirPath() needs
// it.
QTEST_MAIN(TestImages)
#include "tst_images.moc"
