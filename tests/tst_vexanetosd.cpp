// The simulated recorder's on-screen display through the VX_* calls only:
// the OSD reply for one channel or all, a write that changes the overlays
// and renames the channels it titles (the channel list shows the new names),
// and writes that are refused whole.
#include "vexanet.h"
#include "vexanet_sim.h"

#include "tests/support/SimRecorderSession.h"

#include <QDomDocument>
#include <QtTest>

namespace {

// The attributes of one Overlay element and of its TimeOverlay and TitleOverlay children, kept
// apart because names such as PosX occur in both children.
struct Overlay {
    QMap<QString, QString> top, time, title;
};

QMap<QString, QString> attributes(const QDomElement& e)
{
    QMap<QString, QString> out;
    const QDomNamedNodeMap attrs = e.attributes();
    for (int i = 0; i < attrs.count(); ++i)
        out.insert(attrs.item(i).nodeName(), attrs.item(i).nodeValue());
    return out;
}

// The Overlays of a reply, which has no root of its own; null when a child
// is missing or another element stands at the top.
bool overlays(const QByteArray& reply, QList<Overlay>* out)
{
    // A reply for all channels is a row of Overlay elements, so it needs the M wrapper to parse.
    // An empty reply parses too and gives true with no overlays, which is why callers check the
    // size.
    QDomDocument doc;
    if (!doc.setContent("<M>" + reply + "</M>"))
        return false;
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() != "Overlay" || e.firstChildElement("TimeOverlay").isNull()
            || e.firstChildElement("TitleOverlay").isNull())
            return false;
        *out << Overlay{attributes(e), attributes(e.firstChildElement("TimeOverlay")),
                        attributes(e.firstChildElement("TitleOverlay"))};
    }
    return true;
}

// The list counts channels from 1 and the overlays from 0, so overlay 1 is looked up here as 2.
// "missing" tells an unlisted channel from one whose name is empty. The attribute is spelt
// ChannnelName, with three n, and has to be read that way.
QString listedName(const QByteArray& list, int channelNo)
{
    QDomDocument doc;
    doc.setContent("<M>" + list + "</M>");
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.attribute("ChannelId") == QString::number(channelNo))
            return e.attribute("ChannnelName");
    return "missing";
}

// title is hexadecimal text, not plain characters. week is a whole attribute line, so passing an
// empty one leaves WeekDisplayEn out of the block. Enable is 0 here while a fresh profile reads 1,
// which makes an applied block easy to tell.
QByteArray block(int channel, const QByteArray& title, const QByteArray& format = "yy/mm/dd hh:mm:ss",
                 const QByteArray& week = "WeekDisplayEn=\"1\"\r\n")
{
    return "<Overlay\r\nChannelId=\"" + QByteArray::number(channel)
           + "\"\r\nEnable=\"0\"\r\nTransparency=\"2\"\r\n>\r\n<TimeOverlay\r\nPosX=\"1\"\r\nPosY=\"0\"\r\nFormat=\""
           + format + "\"\r\n" + week + "/>\r\n<TitleOverlay\r\nPosX=\"0\"\r\nPosY=\"1\"\r\nOsdTitle=\"" + title
           + "\"\r\n/>\r\n</Overlay>\r\n";
}

// The bytes of "Yard" in hexadecimal, 59617264.
const QByteArray kYardHex = QByteArray("Yard").toHex();

} // namespace

class TestVexanetOsd : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void readsOneChannelOrAll();
    void writeChangesOverlaysAndRenames();
    void refusedWritesChangeNothing_data();
    void refusedWritesChangeNothing();

private:
    // The call's result and the body of its reply.
    QPair<int, QByteArray> set(int code, const QByteArray& body);
    QList<Overlay> read(const QByteArray& channelId);

    // Declared before m_session, which holds on to it by reference and must go first on
    // destruction.
    Events m_events;
    SimRecorderSession m_session{m_events};
    int m_login = 0;
};

void TestVexanetOsd::init()
{
    Events::current = &m_events;
    // Four channels but only three names, the second of them empty. Channel IDs count from 0, so
    // "Gate" belongs to channel 0 and the Chinese name to channel 2.
    QVERIFY(m_session.useProfile("{" + QByteArray(kFastDelays)
                                 + R"(, "keepState": false, "channels": 4, "channelNames": ["Gate", "", "大门"]})"));
    m_login = m_session.loginOk();
    QVERIFY(m_login > 0);
}

void TestVexanetOsd::cleanup()
{
    // Ended first, so that events from the shutdown are cleared as well.
    m_session.end();
    m_events.clear();
}

QPair<int, QByteArray> TestVexanetOsd::set(int code, const QByteArray& body)
{
    // Marked before the call, so that a reply to an earlier request with the same code is not
    // taken for this one.
    const size_t from = m_events.mark();
    const int result = VX_SetConfig(m_login, code, 0, body.constData(), body.size());
    Event e;
    if (!m_events.waitFor([code](const Event& x) { return x.reply && VX_REPLY_CODE(x.code) == code; }, &e, from))
        return {result, "no reply"};
    // Without a reply the body reads "no reply", which parses as text without elements, so read()
    // then returns an empty list.
    return {result, e.text};
}

// Returns an empty list when the request is refused or the reply is malformed, dropping any
// overlays collected before the fault. Tests must compare the size before they index the list.
QList<Overlay> TestVexanetOsd::read(const QByteArray& channelId)
{
    const QPair<int, QByteArray> r = set(2550, "<REQUEST_PARAM\r\nChannelId=\"" + channelId + "\"\r\n/>");
    QList<Overlay> out;
    if (r.first != 0 || !overlays(r.second, &out))
        return {};
    return out;
}

void TestVexanetOsd::readsOneChannelOrAll()
{
    const QList<Overlay> one = read("2");
    QCOMPARE(one.size(), 1);
    QCOMPARE(one[0].top.value("ChannelId"), QString("2"));
    QCOMPARE(one[0].top.value("Enable"), QString("1"));
    QCOMPARE(one[0].time.value("Format"), QString("yyyy-mm-dd hh:mm:ss"));
    // The title is the channel's name, as the channel list carries it.
    QCOMPARE(one[0].title.value("OsdTitle"), QString("b4f3c3c5"));
    // The default title counts from 1, so channel 2 is CH03.
    QCOMPARE(one[0].title.value("DefaultOsdTitle"), QString("CH03"));

    // 0xff in place of a channel number asks for all channels, which come back in ascending order.
    const QList<Overlay> all = read("0xff");
    QCOMPARE(all.size(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(all[i].top.value("ChannelId"), QString::number(i));
    QCOMPARE(all[0].title.value("OsdTitle"), QString(QByteArray("Gate").toHex()));
    QCOMPARE(all[1].title.value("OsdTitle"), QString());

    // With four channels the IDs run from 0 to 3, so 4 is the first one refused.
    QCOMPARE(set(2550, "<REQUEST_PARAM\r\nChannelId=\"4\"\r\n/>").first, -1);
}

void TestVexanetOsd::writeChangesOverlaysAndRenames()
{
    // The two blocks differ on purpose: channel 1 gets a title and a week line, channel 3 an empty
    // title, another time format and no week line. ChannelCount has to match the number of blocks.
    const QPair<int, QByteArray> w =
        set(2555, "ChannelCount=2\r\n" + block(1, kYardHex) + block(3, "", "hh:mm:ss dd-mm-yyyy", ""));
    QCOMPARE(w.first, 0);
    const QList<Overlay> all = read("0xff");
    QCOMPARE(all.size(), 4);
    QCOMPARE(all[1].top.value("Enable"), QString("0"));
    QCOMPARE(all[1].top.value("Transparency"), QString("2"));
    QCOMPARE(all[1].time.value("PosX"), QString("1"));
    QCOMPARE(all[1].time.value("WeekDisplayEn"), QString("1"));
    QCOMPARE(all[1].time.value("Format"), QString("yy/mm/dd hh:mm:ss"));
    QCOMPARE(all[1].title.value("PosY"), QString("1"));
    QCOMPARE(all[1].title.value("OsdTitle"), QString(kYardHex));
    // A block without the week line keeps the channel's week setting.
    QCOMPARE(all[3].time.value("WeekDisplayEn"), QString("0"));
    QCOMPARE(all[3].time.value("Format"), QString("hh:mm:ss dd-mm-yyyy"));
    // Channel 0 had no block and keeps its setting.
    QCOMPARE(all[0].top.value("Enable"), QString("1"));

    // The channel list is asked as well, because a title written to an overlay must rename the
    // channel there: overlays 1 and 3 are entries 2 and 4.
    const QByteArray list = m_session.ask(m_login, 3803);
    QCOMPARE(listedName(list, 2), QString(kYardHex));
    QCOMPARE(listedName(list, 4), QString());
    QCOMPARE(listedName(list, 1), QString(QByteArray("Gate").toHex()));
}

void TestVexanetOsd::refusedWritesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("body");
    // 256 bytes make 512 hexadecimal digits. The row is named for the bytes, not the digits.
    const QByteArray longTitle = QByteArray(256, 'A').toHex();
    QTest::newRow("title of 256 bytes") << "ChannelCount=1\r\n" + block(1, longTitle);
    QTest::newRow("count above the blocks") << "ChannelCount=2\r\n" + block(1, kYardHex);
    QTest::newRow("count below the blocks") << "ChannelCount=1\r\n" + block(1, kYardHex) + block(2, kYardHex);
    QTest::newRow("no count line") << block(1, kYardHex);
    // The first block is valid and only the second names a channel that does not exist, so this
    // row shows that the valid one is not applied either.
    QTest::newRow("channel past the last") << "ChannelCount=2\r\n" + block(1, kYardHex) + block(4, kYardHex);
    // The hexadecimal "Yard" with one digit replaced by Z, so its length is still right.
    QTest::newRow("title not hexadecimal") << "ChannelCount=1\r\n" + block(1, "59617Z64");
    QTest::newRow("unknown time format") << "ChannelCount=1\r\n" + block(1, kYardHex, "dd.mm.yyyy");
    QTest::newRow("not XML") << QByteArray("ChannelCount=1\r\n<Overlay ChannelId=\"1\"");
}

void TestVexanetOsd::refusedWritesChangeNothing()
{
    QFETCH(QByteArray, body);
    // Only the sign is checked, so any negative result counts as a refusal.
    QVERIFY(set(2555, body).first < 0);
    const QList<Overlay> all = read("0xff");
    QCOMPARE(all.size(), 4);
    // Every row aims at channel 1, and an applied block would turn Enable to 0 and set a title.
    // Channel 2 is checked for the row that carries a block for it too.
    QCOMPARE(all[1].top.value("Enable"), QString("1"));
    QCOMPARE(all[1].title.value("OsdTitle"), QString());
    QCOMPARE(all[2].title.value("OsdTitle"), QString("b4f3c3c5"));
}

QTEST_GUILESS_MAIN(TestVexanetOsd)
#include "tst_vexanetosd.moc"
