/*
 * Runs tabs against pictures the test paints itself, so a colour read back from a label tells
 * which picture was loaded. The pictures go into a temporary application folder before the first
 * test builds a tab. Each tab then gets a plain widget as parent, and its labels are found by
 * object name and compared with the rows of the data functions. The click test uses a parent that
 * records the tab events, because a tab reports a click by posting to its parent.
 */
#include "app/ToolPage.h"
#include "common/AppFolder.h"
#include "common/KorvanaEvent.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The normal pictures only; initTestCase() derives each active name, so "tp_MainView.png" also
// gives "tp_MainViewA.png".
const char* const kImages[] = {
    "tp_MainView.png", "tp_RemotePlayback.png", "tp_DeviceManagement.png",
    "tp_SystemSettings.png", "tp_SystemConfiguration.png", "tp_AccountManagement.png",
    "tp_LogSearch.png",
};

// Each picture one flat colour of its own, the active one darker.
QColor colourOf(const QString& name)
{
    // Both names of a pair must hash alike: cutting 5 characters from "tp_MainViewA.png" and 4
    // from "tp_MainView.png" leaves "tp_MainView" both times.
    const uint h = qHash(name.chopped(name.endsWith(QLatin1String("A.png")) ? 5 : 4));
    // Blue stays within 128 to 255, so no colour is black and the darker active one always differs
    // from it.
    QColor c(int(h & 0xff), int((h >> 8) & 0xff), int((h >> 16) & 0x7f) + 128);
    return name.endsWith(QLatin1String("A.png")) ? c.darker(200) : c;
}

// Counts the tab events that reach it.
class TabTarget : public QWidget {
public:
    QList<int> clicked;

protected:
    void customEvent(QEvent* event) override
    {
        // Other custom events may arrive here too; the cast gives null for them and they are not
        // counted.
        if (auto* e = dynamic_cast<KorvanaEvent*>(event)) {
            if (e->eventType() == KorvanaEvent::TabClicked)
                clicked.append(int(e->param1()));
        }
    }
};

} // namespace

class TestToolPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void showsTheImageOfItsIndex_data();
    void showsTheImageOfItsIndex();
    void laysOutItsLabels_data();
    void laysOutItsLabels();
    void onlyLeftClicksPostTheTab();

private:
    QColor shownColour(ToolPage& tab);
    QTemporaryDir m_images;
};

void TestToolPage::initTestCase()
{
    QVERIFY(m_images.isValid());
    QDir(m_images.path()).mkpath(QStringLiteral("image"));
    for (const char* base : kImages) {
        const QString normal = QString::fromLatin1(base);
        const QString active = normal.chopped(4) + QStringLiteral("A.png");
        for (const QString& name : {normal, active}) {
            // The size equals the 20 x 20 image label that the layout rows expect. PNG is
            // lossless, so the colour read back can be compared exactly.
            QImage image(20, 20, QImage::Format_RGB32);
            image.fill(colourOf(name));
            QVERIFY(image.save(m_images.path() + QStringLiteral("/image/") + name));
        }
    }
    // Must come before any tab is made. The folder given is the parent of "image", not "image"
    // itself.
    setAppFolder(m_images.path());
}

QColor TestToolPage::shownColour(ToolPage& tab)
{
    auto* image = tab.findChild<QLabel*>("m_lblImage");
    const QPixmap pixmap = image->pixmap(Qt::ReturnByValue);
    // An invalid colour stands for a label without a picture.
    if (pixmap.isNull())
        return QColor();
    return pixmap.toImage().pixelColor(10, 10);
}

void TestToolPage::showsTheImageOfItsIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("image");
    QTest::newRow("0") << 0 << "tp_MainView";
    QTest::newRow("1") << 1 << "tp_RemotePlayback";
    QTest::newRow("2") << 2 << "tp_DeviceManagement";
    QTest::newRow("3") << 3 << "tp_SystemSettings";
    QTest::newRow("4") << 4 << "tp_SystemConfiguration";
    QTest::newRow("5") << 5 << "tp_AccountManagement";
    QTest::newRow("6") << 6 << "tp_LogSearch";
    // Index 7 has no picture of its own and shares that of 2; the next row shows that an unknown
    // index falls back to the picture of 0.
    QTest::newRow("7 as 2") << 7 << "tp_DeviceManagement";
    QTest::newRow("unlisted") << 9 << "tp_MainView";
}

void TestToolPage::showsTheImageOfItsIndex()
{
    QFETCH(int, index);
    QFETCH(QString, image);
    QWidget target;
    ToolPage tab(index, &target);
    QCOMPARE(tab.index(), index);
    QCOMPARE(tab.parent(), &target);
    tab.setActive(false);
    QCOMPARE(shownColour(tab).rgb(), colourOf(image + QStringLiteral(".png")).rgb());
    tab.setActive(true);
    QCOMPARE(shownColour(tab).rgb(), colourOf(image + QStringLiteral("A.png")).rgb());
    // Without this, two equal colours would let the checks above pass even if setActive() changed
    // nothing.
    QVERIFY(colourOf(image + QStringLiteral(".png")).rgb()
            != colourOf(image + QStringLiteral("A.png")).rgb());
}

void TestToolPage::laysOutItsLabels_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("space");
    QTest::addColumn<QRect>("image");
    QTest::addColumn<QRect>("text");
    QTest::addColumn<int>("alignment");
    const int centred = int(Qt::AlignHCenter | Qt::AlignVCenter);
    const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
    // The separator takes the last 2 of 145 pixels, from 143. The picture is centred in the
    // height: (40 - 20) / 2 = 10.
    QTest::newRow("left tab") << 0 << QSize(145, 40) << QRect(143, 0, 2, 40)
                              << QRect(12, 10, 20, 20) << QRect(34, 0, 100, 40) << centred;
    QTest::newRow("left tab 4") << 4 << QSize(145, 40) << QRect(143, 0, 2, 40)
                                << QRect(12, 10, 20, 20) << QRect(34, 0, 100, 40) << centred;
    // Here the separator has no width, and the text runs from 36 to the right edge, 36 + 48 = 84.
    QTest::newRow("right tab") << 7 << QSize(84, 30) << QRect(84, 0, 0, 30) << QRect(10, 5, 20, 20)
                               << QRect(36, 0, 48, 30) << left;
    // Half pixels are dropped: (31 - 20) / 2 gives 5, the same place as at height 30.
    QTest::newRow("odd height") << 5 << QSize(84, 31) << QRect(84, 0, 0, 31)
                                << QRect(10, 5, 20, 20) << QRect(36, 0, 48, 31) << left;
}

void TestToolPage::laysOutItsLabels()
{
    QFETCH(int, index);
    QFETCH(QSize, size);
    QFETCH(QRect, space);
    QFETCH(QRect, image);
    QFETCH(QRect, text);
    QFETCH(int, alignment);
    QWidget target;
    ToolPage tab(index, &target);
    tab.resize(size);
    // The tab is never shown, so the layout is called directly, after the size it works from is
    // set.
    tab.layoutLabels();
    auto* spaceLabel = tab.findChild<QLabel*>("m_lblSpace");
    auto* textLabel = tab.findChild<QLabel*>("m_lblText");
    QCOMPARE(spaceLabel->geometry(), space);
    QCOMPARE(tab.findChild<QLabel*>("m_lblImage")->geometry(), image);
    QCOMPARE(textLabel->geometry(), text);
    QCOMPARE(int(textLabel->alignment()), alignment);
    // The captions and separators as the user sees them.
    QCOMPARE(spaceLabel->text(), QString());
    QCOMPARE(spaceLabel->palette().color(QPalette::Window), QColor(255, 255, 255));
    QCOMPARE(textLabel->palette().color(QPalette::WindowText), QColor(250, 250, 250));
    QCOMPARE(textLabel->font().family(), QStringLiteral("Timers"));
    QCOMPARE(textLabel->font().pointSize(), 10);
    QCOMPARE(textLabel->font().weight(), 87);
    tab.setText(QStringLiteral("Playback"));
    QCOMPARE(textLabel->text(), QStringLiteral("Playback"));
}

void TestToolPage::onlyLeftClicksPostTheTab()
{
    TabTarget target;
    ToolPage tab(3, &target);
    tab.resize(145, 40);
    QTest::mouseClick(&tab, Qt::RightButton, Qt::NoModifier, QPoint(50, 20));
    QTest::mouseClick(&tab, Qt::MiddleButton, Qt::NoModifier, QPoint(50, 20));
    // Delivers what is waiting for the target; without it a wrongly posted event would still sit
    // in the queue and the next check would pass.
    QCoreApplication::sendPostedEvents(&target, 0);
    QVERIFY(target.clicked.isEmpty());
    QTest::mouseClick(&tab, Qt::LeftButton, Qt::NoModifier, QPoint(50, 20));
    QVERIFY(target.clicked.isEmpty()); // posted, not sent
    QCoreApplication::sendPostedEvents(&target, 0);
    QCOMPARE(target.clicked, QList<int>{3});
}

QTEST_MAIN(TestToolPage)
#include "tst_toolpage.moc"
