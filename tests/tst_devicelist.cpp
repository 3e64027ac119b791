// The live device list inside a control whose recorder the test plays: the
// tree, channel names from the channel list, state icons, removal, opening
// channels from the tree, group play, the selection and the PTZ button.
#include "tests/support/LivePageFixture.h"
#include "tests/support/RecordingFile.h"

#include "common/TextHelpers.h"
#include "common/AppSettings.h"
#include "device/PtzControl.h"
#include "liveview/DeviceListNode.h"
#include "ptz/MainviewPTZWidget.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Names travel as the hex digits of their GBK bytes, in the attribute ChannnelName with three n's.
// An empty name leaves the attribute there but empty.
QByteArray channelInfo(const QString& id, const QString& name, const QString& protocol = QString())
{
    const QString hex = name.isEmpty() ? QString() : toGbkHex(name);
    return QStringLiteral("<ChannelInfo\r\nChannelId=\"%1\"\r\nIpAddr=\"192.168.1.201\"\r\n"
                          "Protocol=\"%2\"\r\nChannnelName=\"%3\"\r\nStatus=\"2\"\r\n/>\r\n")
        .arg(id, protocol, hex)
        .toLatin1();
}

// visualRect works in viewport coordinates, so clicks at this point go to the viewport and not to
// the tree. The row's parent must be unfolded, or the rectangle is empty.
QPoint centreOf(QTreeView* tree, QStandardItem* item)
{
    return tree->visualRect(item->index()).center();
}

// A double click as the mouse makes it: a click, then the second press.
void doubleClick(QTreeView* tree, QStandardItem* item)
{
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centreOf(tree, item));
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, centreOf(tree, item));
}

// The PTZ texts the device list sends, channel element included.
class PtzTap {
public:
    PtzTap()
    {
        // The sender is static and this lambda holds the object's address. Hence the destructor
        // takes it out again and copying is forbidden.
        PtzControl::setSender([this](int, const char* text) {
            sent << QString::fromLatin1(text);
            return 0;
        });
    }
    ~PtzTap() { PtzControl::setSender(nullptr); }
    PtzTap(const PtzTap&) = delete;
    PtzTap& operator=(const PtzTap&) = delete;
    QStringList sent;
};

// The index counts from zero while the tests count channels from one: channel 2 is asked for with
// 1.
QString query(int channelIndex, const char* command)
{
    return QStringLiteral("<channelid>%1</channelid>\n<xml>\n<cmd>%2</cmd>\n</xml>")
        .arg(channelIndex)
        .arg(QLatin1String(command));
}

} // namespace

// Each test builds a fixture of its own, so the tests do not depend on their order and may leave
// tree and tiles in any state.
class TestDeviceList : public QObject {
    Q_OBJECT
private slots:
    void treeShowsTheRecorderAndItsChannels();
    void channelNames_data();
    void channelNames();
    void longNamesStayInTheirField();
    void channelListFailures();
    void iconsFollowTheStates();
    void iconsFollowPlaying();
    void removingTheRecorderForgetsItsChannels();
    void openingFromTheTree();
    void contextMenuOnlyOnTheRecorder();
    void groupPlaySkipsOfflineChannels();
    void selectionFollowsTheTiles();
    void ptzButtonNeedsAPlayingTile();
    void ptzListsFollowTheCapabilities();
};

void TestDeviceList::treeShowsTheRecorderAndItsChannels()
{
    // The three names cover a GBK name, an empty one and an ASCII one. Channels 4 to 16 have no
    // entry and must look like the empty case.
    LivePageFixture f(R"({"channels": 16, "channelNames": ["大门", "", "Yard"]})");
    QVERIFY(f.ready);
    QTreeView* tree = f.tree();
    auto* model = qobject_cast<QStandardItemModel*>(tree->model());
    QVERIFY(model);
    QCOMPARE(model->parent(), tree);
    QVERIFY(tree->header()->isHidden());
    QCOMPARE(model->horizontalHeaderItem(0)->text(), QStringLiteral("Device List"));
    QCOMPARE(tree->dragDropMode(), QAbstractItemView::DragOnly);
    QCOMPARE(tree->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(model->rowCount(), 1);

    QStandardItem* top = model->item(0);
    QCOMPARE(top, f.recorderItem());
    QCOMPARE(top->text(), QStringLiteral("192.168.1.88"));
    QVERIFY(LivePageFixture::shows(top, "icnService.png"));
    QVERIFY(!top->isEditable());
    QVERIFY(tree->isExpanded(top->index()));
    QCOMPARE(top->rowCount(), 16);
    for (int n = 1; n <= 16; ++n) {
        QStandardItem* child = top->child(n - 1);
        QCOMPARE(child, f.item(n));
        QVERIFY(LivePageFixture::shows(child, "icnOnline.png"));
        QVERIFY(!child->isEditable());
        // The payload under role 257 names the registry's record.
        DeviceListNode* node = DeviceListNode::of(child->index());
        QVERIFY(node);
        // Kind 2 is what the channel rows carry. The node's device is the registry's own record,
        // so a change to the record is seen through the row.
        QCOMPARE(node->kind, 2);
        QCOMPARE(node->device, f.channel(n));
        QCOMPARE(QByteArray(node->name), QByteArray(f.channel(n)->displayName));
        // Qt::UserRole is 256, which makes this role 257. The node is stored there as a number
        // that must not be zero.
        QVERIFY(child->data(Qt::UserRole + 1).toULongLong() != 0);
    }
    // Names from the recorder's channel list, GBK on the wire.
    QCOMPARE(f.item(1)->text(), QStringLiteral("01-大门"));
    QCOMPARE(f.item(2)->text(), QStringLiteral("CH_02"));
    QCOMPARE(f.item(3)->text(), QStringLiteral("03-Yard"));
    QCOMPARE(f.item(16)->text(), QStringLiteral("CH_16"));
    QCOMPARE(f.list()->addDevice(nullptr), -1);
}

void TestDeviceList::channelNames_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("protocol"); // -1: left as it was

    // The rows pin the protocol numbers: ONVIF gives 1, RTSP 2 and VXP 0. A missing or differently
    // cased word leaves the record's number alone.
    QTest::newRow("GBK name") << channelInfo("1", QStringLiteral("大门"), "ONVIF") << 1
                              << QStringLiteral("01-大门") << 1;
    // Text and target come from different places. The id 3 makes the text CH_03, padded to two
    // digits, but as the first element it names channel 1.
    QTest::newRow("no name") << channelInfo("3", QString(), "RTSP") << 1 << QStringLiteral("CH_03")
                             << 2;
    // An id that is no number counts as 0, which gives CH_00 and not an error.
    QTest::newRow("id not a number") << channelInfo("x7", QString(), "VXP") << 1
                                     << QStringLiteral("CH_00") << 0;
    QTest::newRow("position picks the channel")
        << channelInfo("5", QStringLiteral("Gate")) << 1 << QStringLiteral("05-Gate") << -1;
    // The foreign element takes no position, so Yard is the second channel and not the third.
    QTest::newRow("other elements do not count")
        << channelInfo("1", QStringLiteral("Hall")) + "<Other\r\nChannelId=\"9\"\r\n/>"
               + channelInfo("2", QStringLiteral("Yard"))
        << 2 << QStringLiteral("02-Yard") << -1;
    QTest::newRow("protocol in lower case") << channelInfo("1", QStringLiteral("Lift"), "onvif") << 1
                                            << QStringLiteral("01-Lift") << -1;
}

void TestDeviceList::channelNames()
{
    QFETCH(QByteArray, body);
    QFETCH(int, channel);
    QFETCH(QString, shown);
    QFETCH(int, protocol);
    LivePageFixture f(R"({"channels": 4})");
    QVERIFY(f.ready);
    // None of the protocol words maps to 7, so a row that expects -1 can tell an untouched value
    // from a written one.
    f.channel(channel)->accessProtocol = 7;
    f.reply(3803, 0, body.constData());
    QCOMPARE(f.item(channel)->text(), shown);
    QCOMPARE(fromGbk(f.channel(channel)->displayName), shown);
    // Record and tree node each hold the name, and both have to change with one reply.
    QCOMPARE(QByteArray(DeviceListNode::of(f.item(channel))->name),
             QByteArray(f.channel(channel)->displayName));
    QCOMPARE(int(f.channel(channel)->accessProtocol), protocol < 0 ? 7 : protocol);
}

void TestDeviceList::longNamesStayInTheirField()
{
    LivePageFixture f(R"({"channels": 2})");
    QVERIFY(f.ready);
    // 300 two-byte characters: 600 bytes, far more than the name may hold.
    const QString longName(300, QChar(0x95E8));
    QByteArray body = channelInfo("1", longName);
    // An odd cut: one ASCII byte first, so that 255 bytes end inside a
    // character.
    body += channelInfo("2", QStringLiteral("A") + longName);
    QCOMPARE(f.list()->parseChannelList(f.nvr->loginHandle, body.constData()), 0);
    for (int n = 1; n <= 2; ++n) {
        const char* name = f.channel(n)->displayName;
        // strnlen stops at the end of the field, so a length below its size proves that the
        // terminator lies inside it.
        const size_t len = strnlen(name, sizeof(f.channel(n)->displayName));
        QVERIFY(len < sizeof(f.channel(n)->displayName));
        const QString text = f.item(n)->text();
        QVERIFY(!text.contains(QChar::ReplacementCharacter));
        // The 255 bytes decoded hold 127 two-byte characters and an odd byte that is dropped. With
        // the A in front, 1 + 254 fills them exactly, so both names show 127.
        QVERIFY(text.startsWith(n == 1 ? QStringLiteral("01-\u95E8") : QStringLiteral("02-A\u95E8")));
        // At most 255 bytes of the name were decoded: 127 characters.
        QCOMPARE(text.count(QChar(0x95E8)), 127);
    }
    // A name that fits the decoder's buffer but not the field: cut at 263.
    char out[16];
    // The hex stands for ABCDEFGHIJ. With 12- in front it makes 13 bytes and a terminator, which
    // fits into 16.
    MainviewDeviceList::buildChannelName(QStringLiteral("12"), QStringLiteral("4142434445464748494a"),
                                         out, sizeof(out));
    QCOMPARE(QByteArray(out), QByteArray("12-ABCDEFGHIJ"));
    // The prefix and eleven letters take 14 bytes. Of the 15 usable ones a single byte is left,
    // half of what the last character needs.
    MainviewDeviceList::buildChannelName(QStringLiteral("12"), toGbkHex(QStringLiteral("ABCDEFGHIJK门")),
                                         out, sizeof(out));
    // "12-ABCDEFGHIJK" and the first byte of the last character: dropped.
    QCOMPARE(QByteArray(out), QByteArray("12-ABCDEFGHIJK"));
}

void TestDeviceList::channelListFailures()
{
    LivePageFixture f(R"({"channels": 2})");
    QVERIFY(f.ready);
    MainviewDeviceList* list = f.list();
    const int handle = f.nvr->loginHandle;
    QCOMPARE(list->parseChannelList(handle, nullptr), -1);
    // A handle that belongs to no recorder is refused before a name is touched, which the
    // unchanged CH_01 shows.
    QCOMPARE(list->parseChannelList(handle + 1, channelInfo("1", "X").constData()), -1);
    QCOMPARE(f.item(1)->text(), QStringLiteral("CH_01"));
    // Text that does not parse names nothing, and is no failure.
    QCOMPARE(list->parseChannelList(handle, "<ChannelInfo ChannelId=\"1\" <<"), 0);
    QCOMPARE(list->parseChannelList(handle, ""), 0);
    QCOMPARE(f.item(1)->text(), QStringLiteral("CH_01"));
    // More elements than channels: the extra ones are passed over.
    QByteArray many;
    // Forty elements meet two channels. The walk has to end with the channels and still report
    // success.
    for (int i = 1; i <= 40; ++i)
        many += channelInfo(QString::number(i), QStringLiteral("N%1").arg(i));
    QCOMPARE(list->parseChannelList(handle, many.constData()), 0);
    QCOMPARE(f.item(2)->text(), QStringLiteral("02-N2"));
    QCOMPARE(list->updateChannelName(nullptr), -1);
    // The recorder has a row, but not a channel's row, and so gets the same -3 as a channel whose
    // row is gone.
    QCOMPARE(list->updateChannelName(f.nvr), -3);
}

void TestDeviceList::iconsFollowTheStates()
{
    LivePageFixture f(R"({"channels": 4, "online": [1, 2, 4]})");
    QVERIFY(f.ready);
    QVERIFY(LivePageFixture::shows(f.item(1), "icnOnline.png"));
    QVERIFY(LivePageFixture::shows(f.item(2), "icnOnline.png"));
    QVERIFY(LivePageFixture::shows(f.item(3), "icnOffline.png"));
    QVERIFY(LivePageFixture::shows(f.item(4), "icnOnline.png"));

    // A refused camera: offline in the channel walk, its own icon alone.
    f.status(51, "1201");
    // The fixture's status text has one digit for each channel, and channel 2 has the 2. The walk
    // over all channels shows every state but online as offline; only the update of a single
    // device knows the icon for a refused camera.
    QVERIFY(LivePageFixture::shows(f.item(2), "icnOffline.png"));
    QCOMPARE(f.list()->updateDeviceIcon(f.channel(2)), 0);
    QVERIFY(LivePageFixture::shows(f.item(2), "icnErrPwCamera.png"));
    // An unknown state leaves the icon.
    f.channel(2)->onlineState = 7;
    // An unknown state is no failure: the call returns 0 and the old icon stays.
    QCOMPARE(f.list()->updateDeviceIcon(f.channel(2)), 0);
    QVERIFY(LivePageFixture::shows(f.item(2), "icnErrPwCamera.png"));

    // The recorder keeps its own icon whatever its state.
    QCOMPARE(f.list()->updateDeviceIcon(f.nvr), -2);
    QVERIFY(LivePageFixture::shows(f.recorderItem(), "icnService.png"));
    QCOMPARE(f.list()->updateDeviceIcon(nullptr), -1);
    // The walk starts from a recorder, so a channel is refused with -2.
    QCOMPARE(f.list()->updateChannelIcons(f.channel(1)), -2);
    QCOMPARE(f.list()->updateChannelIcons(nullptr), -1);

    // A channel without a row stops the walk: later ones keep their icons.
    f.list()->removeDevice(f.nvr);
    // addDevice makes the recorder's row alone. As addChannels is not called, channel 1 has no row
    // and the walk stops there with -2.
    f.list()->addDevice(f.nvr);
    QCOMPARE(f.list()->updateChannelIcons(f.nvr), -2);
}

void TestDeviceList::iconsFollowPlaying()
{
    // Declared before the fixture so that the folder is still there when the fixture closes its
    // files.
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("coravel.ini"));
    {
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue(QStringLiteral("local/defaultFolder"), dir.filePath(QStringLiteral("out")));
    }
    // The settings file counts for the whole process and must be set before the control is built,
    // so that recordings go to the temporary folder.
    AppSettings::setFile(ini);
    LivePageFixture f(R"({"channels": 4})");
    QVERIFY(f.ready);
    DeviceRecord* ch = f.channel(2);
    f.grid()->openChannel(ch);
    QVERIFY(LivePageFixture::shows(f.item(2), "icnPlay.png"));
    VideoForm* tile = f.grid()->getTile(0);
    QCOMPARE(tile->getDevice(), ch);
    // The icon changes as soon as the channel is opened, but a recording needs a running player,
    // which takes longer.
    QTRY_VERIFY_WITH_TIMEOUT(ch->streamSlots[0].playerRunning, LivePageFixture::kWait);
    QCOMPARE(tile->toggleRecord(), 0);
    QVERIFY(LivePageFixture::shows(f.item(2), "icnPlayRecord.png"));
    // A recording that holds pictures ends well.
    const QString folder = dir.filePath(QStringLiteral("out/192.168.1.88/CH_02/"))
                           + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // Waits for pictures in the file before the second toggle stops the recording; a recording
    // stopped too early would hold none.
    QTRY_VERIFY_WITH_TIMEOUT(recordingHasPictures(folder), LivePageFixture::kWait);
    QCOMPARE(tile->toggleRecord(), 0);
    QVERIFY(LivePageFixture::shows(f.item(2), "icnPlay.png"));
    // Stopping falls back on the channel's state, which is still online.
    f.grid()->stopAll();
    QVERIFY(LivePageFixture::shows(f.item(2), "icnOnline.png"));
    // Offline while it played: offline.
    f.grid()->openChannel(ch);
    // The second digit is channel 2's, and 0 takes it offline. The offline icon wins although its
    // tile has not been stopped yet.
    f.status(51, "1011");
    QVERIFY(LivePageFixture::shows(f.item(2), "icnOffline.png"));
    f.grid()->stopAll();
    // The path would otherwise stay set for later tests, while the temporary folder goes with this
    // one.
    AppSettings::setFile(QString());
}

void TestDeviceList::removingTheRecorderForgetsItsChannels()
{
    LivePageFixture f;
    QVERIFY(f.ready);
    MainviewDeviceList* list = f.list();
    // One row for the recorder and sixteen for its channels.
    QCOMPARE(list->itemCount(), 17);
    QCOMPARE(list->removeDevice(f.nvr), 0);
    QCOMPARE(f.tree()->model()->rowCount(), 0);
    QCOMPARE(list->itemCount(), 0);
    QVERIFY(!f.recorderItem());
    for (int n = 1; n <= 16; ++n) {
        QVERIFY(!f.item(n));
        // Nothing reaches a removed row.
        QCOMPARE(list->updateDeviceIcon(f.channel(n)), -2);
        QCOMPARE(list->updateChannelName(f.channel(n)), -3);
    }
    QCOMPARE(list->updateChannelIcons(f.nvr), -2);
    // The recorder is still known by its handle although it has no rows, so the text is accepted
    // and simply names nothing.
    QCOMPARE(list->parseChannelList(f.nvr->loginHandle, channelInfo("1", "X").constData()), 0);
    // A second removal finds no row and says so with -3; a null record gives -1.
    QCOMPARE(list->removeDevice(f.nvr), -3);
    QCOMPARE(list->removeDevice(nullptr), -1);

    // The next login builds the tree again.
    QCOMPARE(list->addDevice(f.nvr), 0);
    // The tree is built in two steps: the recorder's row must exist before the channels can hang
    // below it.
    list->addChannels(f.nvr);
    QCOMPARE(list->itemCount(), 17);
    QCOMPARE(f.item(16)->parent(), f.recorderItem());
}

void TestDeviceList::openingFromTheTree()
{
    LivePageFixture f;
    QVERIFY(f.ready);
    QTreeView* tree = f.tree();
    MainviewVideoWidget* g = f.grid();
    doubleClick(tree, f.item(3));
    // tiles gives one entry for each tile from the first on: the channel number, or a dash for an
    // idle tile.
    QCOMPARE(f.tiles(9), QStringLiteral("3 - - - - - - - -"));
    // With nine tiles a channel opens on stream 1; groupPlaySkipsOfflineChannels shows stream 0
    // for a split of four.
    QCOMPARE(g->getTile(0)->getStream(), 1);
    // Once it plays, the tree does not open it again.
    doubleClick(tree, f.item(3));
    QCOMPARE(f.tiles(9), QStringLiteral("3 - - - - - - - -"));
    // The refusal comes from openChannel itself, so it holds for every caller and not just for the
    // double click.
    QCOMPARE(f.list()->openChannel(f.channel(3)), -1);
    QCOMPARE(f.list()->openChannel(nullptr), -1);
    // The recorder opens nothing.
    doubleClick(tree, f.recorderItem());
    QCOMPARE(f.tiles(9), QStringLiteral("3 - - - - - - - -"));
    // (The tree folds the recorder's row on its double click.)
    tree->expand(f.recorderItem()->index());

    QCOMPARE(f.list()->openChannel(f.channel(7)), 0);
    // Channel 7 goes to the next idle tile and leaves channel 3 where it is.
    QCOMPARE(f.tiles(9), QStringLiteral("3 7 - - - - - - -"));
    // A single click on a playing channel selects its tile.
    QTest::mouseClick(g->getTile(4), Qt::LeftButton);
    deliver(g);
    QCOMPARE(g->getSelectedIndex(), 4);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centreOf(tree, f.item(3)));
    QCOMPARE(g->getSelectedIndex(), 0);
    QVERIFY(g->getTile(0)->isSelected());
    // A channel that plays nowhere selects nothing.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centreOf(tree, f.item(9)));
    QCOMPARE(g->getSelectedIndex(), 0);
}

void TestDeviceList::contextMenuOnlyOnTheRecorder()
{
    LivePageFixture f(R"({"channels": 4})");
    QVERIFY(f.ready);
    QTreeView* tree = f.tree();
    QMenu* menu = f.list()->contextMenu();
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("Auto play the group dev"));
    // QTest's mouse click on a widget makes no context menu event, so the event is built by hand
    // with both its local and its global position.
    auto rightClick = [&](const QPoint& pos) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, tree->viewport()->mapToGlobal(pos));
        QCoreApplication::sendEvent(tree->viewport(), &event);
    };
    rightClick(centreOf(tree, f.item(2)));
    QVERIFY(!menu->isVisible());
    // A point near the bottom edge, below the five rows, where the tree has no item.
    rightClick(QPoint(5, tree->viewport()->height() - 5));
    QVERIFY(!menu->isVisible());
    rightClick(centreOf(tree, f.recorderItem()));
    QVERIFY(menu->isVisible());
    // The popup would otherwise stay open and take the input of later tests.
    menu->hide();
}

void TestDeviceList::groupPlaySkipsOfflineChannels()
{
    // Channels 2 and 5 are missing from the list, so a group play has two gaps to skip within its
    // first nine tiles.
    LivePageFixture f(R"({"online": [1, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16]})");
    QVERIFY(f.ready);
    MainviewVideoWidget* g = f.grid();
    QCOMPARE(g->getSplitCount(), 9);
    // Whatever played before is stopped first.
    f.list()->openChannel(f.channel(16));
    // The menu's action works on the tree's current item, which therefore has to be set before the
    // trigger.
    f.tree()->setCurrentIndex(f.recorderItem()->index());
    f.list()->contextMenu()->actions().first()->trigger();
    QCOMPARE(f.tiles(9), QStringLiteral("1 3 4 6 7 8 9 10 11"));
    // Channel 16 played on stream 1, so its slot 1 must be free again. It is not among the first
    // nine online channels and so is not reopened.
    QVERIFY(!f.channel(16)->streamSlots[1].inUse);
    for (int i = 0; i < 9; ++i)
        QCOMPARE(g->getTile(i)->getStream(), 1);

    // Split 4 plays the first four online channels on the main stream.
    g->setSplitCount(4);
    f.list()->contextMenu()->actions().first()->trigger();
    // All nine tiles are listed although only four are shown: the five hidden ones must have let
    // go of their channels.
    QCOMPARE(f.tiles(9), QStringLiteral("1 3 4 6 - - - - -"));
    QCOMPARE(g->getTile(0)->getStream(), 0);

    // Without a device entry as the current item nothing opens.
    f.tree()->setCurrentIndex(QModelIndex());
    f.list()->contextMenu()->actions().first()->trigger();
    // The tiles are stopped before the current item is looked at, so the old channels are gone
    // even though nothing new opens.
    QCOMPARE(f.tiles(4), QStringLiteral("- - - -"));
    QCOMPARE(f.list()->playInTile(nullptr, 0), 0);
}

void TestDeviceList::selectionFollowsTheTiles()
{
    LivePageFixture f(R"({"channels": 8})");
    QVERIFY(f.ready);
    MainviewVideoWidget* g = f.grid();
    QTreeView* tree = f.tree();
    // Opening order decides the tile: channel 5 lands in tile 0 and channel 2 in tile 1, so tile
    // order and channel order differ.
    f.list()->openChannel(f.channel(5));
    f.list()->openChannel(f.channel(2));
    QTest::mouseClick(g->getTile(1), Qt::LeftButton);
    deliver(g);
    QCOMPARE(tree->currentIndex(), f.item(2)->index());
    QTest::mouseClick(g->getTile(0), Qt::LeftButton);
    deliver(g);
    QCOMPARE(tree->currentIndex(), f.item(5)->index());
    QVERIFY(tree->selectionModel()->isSelected(f.item(5)->index()));
    // An idle tile clears the selection.
    QTest::mouseClick(g->getTile(3), Qt::LeftButton);
    deliver(g);
    QVERIFY(!tree->selectionModel()->hasSelection());
    QCOMPARE(f.list()->selectChannel(nullptr), -1);
    // The recorder is accepted but has no tile to match, so the call succeeds and the selection
    // stays empty.
    QCOMPARE(f.list()->selectChannel(f.nvr), 0);
    QVERIFY(!tree->selectionModel()->hasSelection());
}

void TestDeviceList::ptzButtonNeedsAPlayingTile()
{
    LivePageFixture f(R"({"channels": 4})");
    QVERIFY(f.ready);
    MainviewDeviceList* list = f.list();
    auto* button = list->findChild<QPushButton*>(QStringLiteral("m_btnPTZ"));
    auto* tree = f.tree();
    QCOMPARE(button->text(), QStringLiteral("PTZ Control"));
    // A fixed size makes the layout checkable to the pixel: 23 above the tree, 743 for the tree
    // and 34 for the button make 800.
    list->resize(217, 800);
    list->layoutWidgets();
    const QString closedStyle = button->styleSheet();
    QVERIFY(closedStyle.contains(QStringLiteral("dl_btnUp.png")));
    QCOMPARE(tree->geometry(), QRect(0, 23, 217, 743));
    QCOMPARE(button->geometry(), QRect(0, 766, 217, 34));

    PtzTap tap;
    // The selected tile is idle: the panel stays closed.
    QTest::mouseClick(button, Qt::LeftButton);
    // The click must change nothing at all: panel, button style and tree keep their closed state,
    // and no request goes to the recorder.
    QVERIFY(!list->isPtzOpen());
    QVERIFY(list->ptzPanel()->isHidden());
    QCOMPARE(button->styleSheet(), closedStyle);
    QCOMPARE(tree->geometry(), QRect(0, 23, 217, 743));
    QVERIFY(tap.sent.isEmpty());

    f.grid()->openChannel(f.channel(2));
    // Drops anything sent while the channel opened, so the comparison below sees the button's
    // requests alone.
    tap.sent.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(list->isPtzOpen());
    // The tree spans y 23 to 365, the button 366 to 399, the panel 400 on.
    QCOMPARE(tree->geometry(), QRect(0, 23, 217, 343));
    QCOMPARE(button->geometry(), QRect(0, 366, 217, 34));
    // With the panel open the heights still make 800: 23 + 343 + 34 + 400. The tree gives up all
    // the room the panel takes.
    QCOMPARE(list->ptzPanel()->geometry(), QRect(0, 400, 217, 400));
    QVERIFY(list->ptzPanel()->isVisible());
    QVERIFY(button->styleSheet().contains(QStringLiteral("dl_btnDown.png")));
    QVERIFY(!button->styleSheet().contains(QStringLiteral("dl_btnUp.png")));
    // Without further capabilities the presets are the only list asked for.
    QCOMPARE(tap.sent, QStringList{query(1, "GetPresetList")});

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!list->isPtzOpen());
    QVERIFY(list->ptzPanel()->isHidden());
    QCOMPARE(tree->geometry(), QRect(0, 23, 217, 743));
    // Closed, a tile's selection asks for nothing.
    tap.sent.clear();
    // Calls the request directly for a channel that is playing, so the closed panel is the only
    // reason left to send nothing.
    list->requestPtzLists(f.channel(2));
    QVERIFY(tap.sent.isEmpty());
}

void TestDeviceList::ptzListsFollowTheCapabilities()
{
    LivePageFixture f(R"({"channels": 4})");
    QVERIFY(f.ready);
    MainviewDeviceList* list = f.list();
    f.grid()->openChannel(f.channel(3));
    PtzTap tap;
    QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("m_btnPTZ")), Qt::LeftButton);
    QVERIFY(list->isPtzOpen());
    DeviceRecord* ch = f.channel(3);
    // This one flag adds three lists to the presets. The comparison also fixes their order.
    ch->ptzOrbitLocusLocate = 1;
    tap.sent.clear();
    list->requestPtzLists(ch);
    QCOMPARE(tap.sent, (QStringList{query(2, "GetPresetList"), query(2, "GetLocusList"),
                                    query(2, "GetOrbitList"), query(2, "GetLocateCfg")}));
    // Takes precedence over the flag set above, which is still 1: only the presets are asked for.
    ch->iotPtzControl = 1;
    tap.sent.clear();
    list->requestPtzLists(ch);
    QCOMPARE(tap.sent, QStringList{query(2, "GetPresetList")});
    tap.sent.clear();
    list->requestPtzLists(nullptr);
    QVERIFY(tap.sent.isEmpty());
    // A tile click with the panel open asks for the tile's lists.
    ch->ptzOrbitLocusLocate = 0;
    // Goes to an idle tile first, so that the click on tile 0 is a real change of selection. The
    // check uses contains because it is the request that matters, not what else was sent.
    QTest::mouseClick(f.grid()->getTile(1), Qt::LeftButton);
    deliver(f.grid());
    QTest::mouseClick(f.grid()->getTile(0), Qt::LeftButton);
    deliver(f.grid());
    QVERIFY(tap.sent.contains(query(2, "GetPresetList")));
}

QTEST_MAIN(TestDeviceList)
#include "tst_devicelist.moc"
