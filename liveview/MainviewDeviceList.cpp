/*
 * Keeps a tree of recorder and channel rows in step with the device records and turns clicks on it
 * into calls on the page's video grid. m_items maps a key, the address or the address with a
 * channel number, to its row; the update methods find their row through it, so a row and its entry
 * have to come and go together. addDevice must run before addChannels, which hangs the channel
 * rows beneath the recorder's. Each row carries a DeviceListNode that this class frees itself.
 * While m_ptzOpen is set, a panel takes the lower part of the column and the chosen channel's
 * lists are requested for it.
 */
#include "liveview/MainviewDeviceList.h"

#include "common/AppFolder.h"
#include "common/DebugLog.h"
#include "common/TextHelpers.h"
#include "common/UiHelpers.h"
#include "device/DeviceManager.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRegistry.h"
#include "device/PtzControl.h"
#include "liveview/ChannelListReader.h"
#include "liveview/DeviceListNode.h"
#include "liveview/MainView.h"
#include "liveview/MainviewVideoWidget.h"
#include "liveview/VideoForm.h"
#include "ptz/MainviewPTZWidget.h"
#include "ptz/PtzCommands.h"

#include "ui_MainviewDeviceList.h"

#include <QAction>
#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QSet>
#include <QStandardItemModel>

#include <cstdio>
#include <cstring>

namespace {

// One state character per channel in the record: no recorder has more.
constexpr int kMaxChannels = int(sizeof(DeviceRecord::channelStates)) - 1;

// Fixed sizes in pixels; layoutWidgets gives the tree whatever height they leave.
constexpr int kListWidth = 217;
constexpr int kPtzPanelHeight = 400;
constexpr int kPtzButtonHeight = 34;

QIcon loadIcon(const char* file)
{
    QIcon icon;
    icon.addFile(imagePath(QString::fromLatin1(file)), QSize(), QIcon::Normal, QIcon::Off);
    return icon;
}

DeviceRegistry* registry()
{
    DeviceManager* layer = DeviceManager::instance();
    return layer ? layer->registry() : nullptr;
}

// The result of findDevice is not looked at: rec starts as null, so callers test the pointer
// alone, and a missing registry looks the same to them as a key without a record.
DeviceRecord* findRecord(const QString& key)
{
    DeviceRecord* rec = nullptr;
    if (DeviceRegistry* reg = registry())
        reg->findDevice(key, &rec);
    return rec;
}

// Visits the recorder's channel records in channel order, passing over
// those the registry lacks, until visit(key, channel) returns false.
template <typename Visit>
void forEachChannel(const DeviceRecord* nvr, Visit visit)
{
    // The cap keeps a record's count from running past the channel numbers a recorder can have; a
    // count of 0 or less visits nothing.
    const int count = qMin(int(nvr->channelCount), kMaxChannels);
    for (int n = 1; n <= count; ++n) {
        const QString key = DeviceRegistry::channelKey(nvr->address, n);
        if (DeviceRecord* channel = findRecord(key)) {
            if (!visit(key, channel))
                return;
        }
    }
}

// A tree row for the record, carrying its node.
QStandardItem* makeItem(const QIcon& icon, DeviceRecord* rec)
{
    auto* item = new QStandardItem(icon, QString::fromUtf8(rec->displayName));
    item->setEditable(false);
    (new DeviceListNode(rec))->attachTo(item);
    return item;
}

// Slot 0 is the main stream and slot 1 the sub stream; either one in use counts.
bool slotInUse(const DeviceRecord* rec)
{
    return rec->streamSlots[0].inUse || rec->streamSlots[1].inUse;
}

// A cut through a name must not leave the first byte of a two-byte GBK
// character behind it, or the name would end in a broken character.
void dropSplitCharacter(char* text)
{
    // The walk has to start at the front, since a byte in the lead range may also be the second
    // half of a character and the last byte alone tells nothing. For the bytes 41 C4 E3 C4 it
    // steps over one, then over two, and finds the last C4 without a partner, so that byte becomes
    // the end of the text.
    const size_t len = std::strlen(text);
    size_t i = 0;
    while (i < len) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x81 && c <= 0xFE) {
            if (i + 1 >= len) {
                text[i] = 0;
                return;
            }
            i += 2;
        } else {
            ++i;
        }
    }
}

} // namespace

MainviewDeviceList::MainviewDeviceList(MainView* page)
    : QWidget(page), ui(new Ui::MainviewDeviceList), m_page(page)
{
    // The on_m_... slots have no connect call of their own: setupUi joins them to the widgets by
    // object name, so a widget and its slot must be renamed together.
    ui->setupUi(this);
    m_model = new QStandardItemModel(ui->m_treeDevlist);
    m_model->setColumnCount(1);
    m_model->setHorizontalHeaderLabels({tr("Device List")});
    ui->m_treeDevlist->setModel(m_model);

    m_ptzPanel = new MainviewPTZWidget(this);

    m_menu = new QMenu(this);
    m_actPlay = new QAction(tr("Auto play the group dev"), this);
    m_menu->addAction(m_actPlay);
    connect(m_actPlay, SIGNAL(triggered()), this, SLOT(onMenuPlay()));

    m_iconOnline = loadIcon("icnOnline.png");
    m_iconOffline = loadIcon("icnOffline.png");
    m_iconRecorder = loadIcon("icnService.png");
    m_iconRecord = loadIcon("icnRecord.png");
    m_iconPlay = loadIcon("icnPlay.png");
    m_iconPlayRecord = loadIcon("icnPlayRecord.png");
    m_iconErrPwCamera = loadIcon("icnErrPwCamera.png");
    m_iconGroup = loadIcon("icnGroup.png");
    m_iconAlarm = loadIcon("icnAlarm.png");
    m_iconErrPwService = loadIcon("icnErrPwService.png");

    ui->m_ledtSearch->hide();
    ui->m_btnSearch->hide();
    setBackgroundColour(this, QColor(235, 235, 235));
    // Without this policy the tree does not emit customContextMenuRequested, and the recorder's
    // menu could not open.
    ui->m_treeDevlist->setContextMenuPolicy(Qt::CustomContextMenu);
    // Rows can be dragged out to the grid, but the tree takes no drops, so a drag cannot rearrange
    // its rows.
    ui->m_treeDevlist->setDragDropMode(QAbstractItemView::DragOnly);
    ui->m_treeDevlist->header()->hide();
}

MainviewDeviceList::~MainviewDeviceList()
{
    // The nodes are ours; the items that carry them go with the model.
    for (int row = 0; row < m_model->rowCount(); ++row)
        forget(m_model->item(row));
    m_items.clear();
    delete m_ptzPanel;
    delete m_menu;
    delete m_actPlay;
    // This frees only the struct of pointers; the widgets it names are children of this widget and
    // go with the base class.
    delete ui;
}

// Frees the nodes of an item and of its child rows.
void MainviewDeviceList::forget(QStandardItem* item)
{
    if (!item)
        return;
    for (int row = 0; row < item->rowCount(); ++row)
        forget(item->child(row));
    delete DeviceListNode::of(item);
    // The item outlives its node for a moment, so the role is emptied to keep a lookup through the
    // model from finding the freed pointer.
    item->setData(QVariant(), DeviceListNode::kRole);
}

// Adds a top-level row filed under the record's address. The channel rows of a recorder come from
// a separate call to addChannels.
int MainviewDeviceList::addDevice(DeviceRecord* rec)
{
    if (!rec)
        return -1;
    QStandardItem* item = makeItem(rec->isRecorder() ? m_iconRecorder : m_iconOffline, rec);
    m_model->appendRow(item);
    m_items.insert(QString::fromLatin1(rec->address), item);
    // Sorting moves rows but keeps the item objects, so the pointers in m_items still hold
    // afterwards.
    m_model->sort(0, Qt::AscendingOrder);
    return 0;
}

// Appends one row for each channel the registry knows, in channel order. selectChannel later takes
// row n - 1 for channel n, so it depends on this order and on there being no gaps.
void MainviewDeviceList::addChannels(DeviceRecord* nvr)
{
    if (!nvr || nvr->channelCount <= 0)
        return;
    // The recorder's own row must already be there; without it the call does nothing.
    QStandardItem* parent = m_items.value(QString::fromLatin1(nvr->address), nullptr);
    if (!parent)
        return;
    forEachChannel(nvr, [&](const QString& key, DeviceRecord* channel) {
        // A new row starts with the offline icon whatever the record says, until one of the icon
        // updates runs.
        QStandardItem* item = makeItem(m_iconOffline, channel);
        parent->appendRow(item);
        m_items.insert(key, item);
        return true;
    });
    ui->m_treeDevlist->expand(parent->index());
}

// Returns 0, -1 for null or -3 when the address has no row. The address alone is the key, so
// passing a channel's record takes out its recorder's row with all the channels.
int MainviewDeviceList::removeDevice(DeviceRecord* rec)
{
    if (!rec)
        return -1;
    QStandardItem* item = m_items.value(QString::fromLatin1(rec->address), nullptr);
    if (!item)
        return -3;
    // The row takes its channel rows with it: their entries and nodes go
    // too, so that no lookup reaches a removed row.
    QSet<QStandardItem*> gone{item};
    for (int row = 0; row < item->rowCount(); ++row)
        gone.insert(item->child(row));
    // Entries are matched by item and not by rebuilt keys, which also catches rows whose channel
    // records have already left the registry. This has to come before removeRow, which destroys
    // the items.
    for (auto it = m_items.begin(); it != m_items.end();) {
        if (gone.contains(it.value()))
            it = m_items.erase(it);
        else
            ++it;
    }
    forget(item);
    m_model->removeRow(item->row());
    return 0;
}

void MainviewDeviceList::buildChannelName(const QString& channelId, const QString& hexName,
                                          char* out, size_t size)
{
    if (!out || size == 0)
        return;
    // An id that is no number still gives a name: with no hexName the result is "CH_00", while id
    // 7 gives "CH_07".
    const int number = channelId.toInt(); // 0 when it is not a number
    if (hexName.isEmpty()) {
        std::snprintf(out, size, "%s%02d", "CH_", number);
        return;
    }
    // The recorder's bytes are GBK whatever the local code page is; at most
    // 255 of them, however long the text.
    char bytes[256] = {};
    const QByteArray hex = hexName.toLatin1();
    hexToBytes(hex.constData(), bytes, sizeof(bytes));
    // snprintf returns the length it wanted, so a value of size or more means the text was cut.
    // With size 17, channel 5 and 20 bytes of two-byte characters it returns 23 and keeps "05-"
    // and 13 bytes; the thirteenth is half a character and is dropped.
    const int written = std::snprintf(out, size, "%02d-%s", number, bytes);
    if (written >= int(size))
        dropSplitCharacter(out);
}

// Writes the names and protocols of a recorder's channel list into the channel records and their
// rows. Returns -1 when the text, the registry or the recorder of the login handle is missing,
// otherwise 0, even if no entry found a channel.
int MainviewDeviceList::parseChannelList(int loginHandle, const char* xml)
{
    DeviceRegistry* reg = registry();
    if (!xml || !reg)
        return -1;
    DeviceRecord* nvr = nullptr;
    if (reg->findByLoginHandle(loginHandle, &nvr) != 0 || !nvr)
        return -1;

    // Counts every entry, also those without a record, so that a missing channel 2 does not shift
    // entry 3 onto the wrong channel.
    int k = 0;
    for (const ChannelListEntry& entry : ChannelListReader::read(xml)) {
        ++k;
        // The position of the element picks the channel, not its ChannelId.
        DeviceRecord* channel = findRecord(DeviceRegistry::channelKey(nvr->address, k));
        if (!channel)
            continue;
        // A negative protocol leaves the record's earlier value alone.
        if (entry.protocol >= 0)
            channel->accessProtocol = entry.protocol;
        buildChannelName(entry.channelId, entry.hexName, channel->displayName,
                         sizeof(channel->displayName));
        // Must follow buildChannelName, because it takes the new name from the record.
        updateChannelName(channel);
    }
    return 0;
}

// Brings the row and its node in line with the record's displayName. Returns -3 when the channel
// has no row, which parseChannelList ignores: the record keeps its new name all the same.
int MainviewDeviceList::updateChannelName(DeviceRecord* rec)
{
    if (!rec)
        return -1;
    QStandardItem* item =
        m_items.value(DeviceRegistry::channelKey(rec->address, rec->channelNumber), nullptr);
    if (!item)
        return -3;
    if (DeviceListNode* node = DeviceListNode::of(item))
        node->setName(rec->displayName);
    item->setText(fromGbk(rec->displayName));
    return 0;
}

// Picks the icon for a record that is online; the callers check that first. The two streams are
// judged together, so a main stream that plays and a sub stream that records give the
// play-and-record icon. With no renderer on either slot the plain online icon wins, whatever the
// flags say.
const QIcon& MainviewDeviceList::stateIcon(const DeviceRecord* rec) const
{
    const StreamSlot& main = rec->streamSlots[0];
    const StreamSlot& sub = rec->streamSlots[1];
    // The lists change on this thread only; the decoders merely walk them.
    if (main.renderers.isEmpty() && sub.renderers.isEmpty())
        return m_iconOnline;
    const bool playing = main.inUse || sub.inUse;
    const bool recording = main.recording || sub.recording;
    if (playing && recording)
        return m_iconPlayRecord;
    if (playing)
        return m_iconPlay;
    if (recording)
        return m_iconRecord;
    return m_iconOnline;
}

int MainviewDeviceList::updateDeviceIcon(DeviceRecord* rec)
{
    if (!rec)
        return -1;
    // The key must be built as addDevice and addChannels built it: the bare address for kind 0,
    // the address with the channel number for a recorder's channel. Other records give -2, as does
    // a key without a row.
    QString key;
    if (rec->kind == 0)
        key = QString::fromLatin1(rec->address);
    else if (rec->isRecorderChannel())
        key = DeviceRegistry::channelKey(rec->address, rec->channelNumber);
    else
        return -2;
    QStandardItem* item = m_items.value(key, nullptr);
    if (!item)
        return -2;
    switch (rec->onlineState) {
    case 0:
        item->setIcon(m_iconOffline);
        break;
    case 1:
        item->setIcon(stateIcon(rec));
        break;
    case 2:
        item->setIcon(m_iconErrPwCamera);
        break;
    // An unknown state keeps the icon the row has.
    default:
        break;
    }
    return 0;
}

// Refreshes the icons of all channels of one recorder. Takes the recorder's own record; a
// channel's record, numbered 1 or more, gives -2.
int MainviewDeviceList::updateChannelIcons(DeviceRecord* nvr)
{
    if (!nvr || !nvr->isRecorderKind())
        return -1;
    if (nvr->channelNumber >= 1)
        return -2;
    int result = 0;
    forEachChannel(nvr, [&](const QString& key, DeviceRecord* channel) {
        QStandardItem* item = m_items.value(key, nullptr);
        if (!item) {
            // Later channels keep their icons.
            result = -2;
            return false;
        }
        // Only state 1 is looked at more closely here; every other state shows as offline.
        item->setIcon(channel->onlineState == 1 ? stateIcon(channel) : m_iconOffline);
        return true;
    });
    return result;
}

// Makes the tree follow the grid. Null, as from a tile without a device, clears the selection and
// returns -1.
int MainviewDeviceList::selectChannel(DeviceRecord* rec)
{
    if (!rec) {
        ui->m_treeDevlist->clearSelection();
        return -1;
    }
    for (int row = 0; row < m_model->rowCount(); ++row) {
        QStandardItem* top = m_model->item(row);
        for (int child = 0; top && child < top->rowCount(); ++child) {
            const QModelIndex index = top->child(child)->index();
            // Rows count from 0 and channels from 1, so channel 3 is the row with index 2.
            if (index.isValid() && index.row() == rec->channelNumber - 1) {
                // Setting the current index does not emit clicked, so the grid is not called back
                // from here.
                ui->m_treeDevlist->setCurrentIndex(index);
                break;
            }
        }
        resetPtzPanel();
        requestPtzLists(rec);
    }
    return 0;
}

// Asks the device for the lists the panel shows, and only while the panel is open. The preset list
// is requested for any record; the other three only if the record has ptzOrbitLocusLocate and not
// iotPtzControl.
void MainviewDeviceList::requestPtzLists(DeviceRecord* rec)
{
    if (!m_ptzOpen || !rec)
        return;
    DeviceManager* layer = DeviceManager::instance();
    if (!layer)
        return;
    PtzControl* ptz = layer->ptzControl();
    ptz->ptzControlEx(rec, PtzCommands::query(PtzCommands::GetPresetList).constData());
    if (!rec->ptzOrbitLocusLocate || rec->iotPtzControl)
        return;
    for (PtzCommands::Query query :
         {PtzCommands::GetLocusList, PtzCommands::GetOrbitList, PtzCommands::GetLocateCfg}) {
        // A refused query is logged and the next one is still sent.
        const int rc = ptz->ptzControlEx(rec, PtzCommands::query(query).constData());
        if (rc != 0)
            debugLog(0, "ptzControlEx return error code=%d,", rc);
    }
}

void MainviewDeviceList::resetPtzPanel()
{
    if (m_ptzPanel)
        m_ptzPanel->resetForDevice();
}

int MainviewDeviceList::getMainView(MainView** out)
{
    if (out)
        *out = m_page;
    return 0;
}

void MainviewDeviceList::layoutWidgets()
{
    const int h = height();
    ui->m_ledtSearch->setGeometry(0, 2, 194, 20);
    ui->m_btnSearch->setGeometry(196, 2, 20, 20);
    if (m_ptzOpen) {
        // The tree gets what the search row, the button and the panel leave: at a height of 900
        // that is 900 - 23 - 34 - 400 = 443 pixels, or 843 with the panel closed.
        ui->m_treeDevlist->setGeometry(0, 23, kListWidth,
                                       h - 23 - kPtzButtonHeight - kPtzPanelHeight);
        ui->m_btnPTZ->setGeometry(0, h - kPtzPanelHeight - kPtzButtonHeight, kListWidth,
                                  kPtzButtonHeight);
        m_ptzPanel->setGeometry(0, h - kPtzPanelHeight, kListWidth, kPtzPanelHeight);
        m_ptzPanel->show();
        setButtonImages(ui->m_btnPTZ, QStringLiteral("dl_btnDown.png"),
                        QStringLiteral("dl_btnDown.png"), QStringLiteral("dl_btnDown.png"));
    } else {
        ui->m_treeDevlist->setGeometry(0, 23, kListWidth, h - 23 - kPtzButtonHeight);
        ui->m_btnPTZ->setGeometry(0, h - kPtzButtonHeight, kListWidth, kPtzButtonHeight);
        m_ptzPanel->hide();
        setButtonImages(ui->m_btnPTZ, QStringLiteral("dl_btnUp.png"),
                        QStringLiteral("dl_btnUp.png"), QStringLiteral("dl_btnUp.png"));
    }
}

int MainviewDeviceList::openChannel(DeviceRecord* rec)
{
    // A channel that already plays somewhere is not opened again.
    if (!rec || slotInUse(rec))
        return -1;
    m_page->videoWidget()->openChannel(rec);
    return 0;
}

// Stops the given tile and then lets the grid place the channel. The grid picks the tile itself,
// the first idle one in a split of several, so tileIndex is where the channel lands only if no
// earlier tile is idle.
int MainviewDeviceList::playInTile(DeviceRecord* rec, int tileIndex)
{
    MainviewVideoWidget* grid = m_page->videoWidget();
    VideoForm* tile = grid->getTile(tileIndex);
    if (tile && tile->isPlaying())
        tile->stop();
    // Checked after the stop, so that the slots are seen as the stop left them.
    if (rec && !slotInUse(rec))
        grid->openChannel(rec);
    return 0;
}

void MainviewDeviceList::on_m_btnPTZ_clicked()
{
    // The flag flips first because requestPtzLists does nothing while it is false; it is taken
    // back below if the selected tile plays no device.
    m_ptzOpen = !m_ptzOpen;
    if (!m_ptzOpen) {
        layoutWidgets();
        return;
    }
    VideoForm* tile = m_page->videoWidget()->getSelected();
    if (!tile || !tile->isPlaying() || !tile->getDevice()) {
        m_ptzOpen = false;
        return;
    }
    requestPtzLists(tile->getDevice());
    m_ptzPanel->resetForDevice();
    m_ptzPanel->showPage(1);
    layoutWidgets();
}

void MainviewDeviceList::onMenuPlay()
{
    MainviewVideoWidget* grid = m_page->videoWidget();
    // The tiles are cleared before the recorder is looked up, so they stop even when the current
    // row has no device.
    grid->stopAll();
    DeviceRecord* nvr = DeviceListNode::deviceOf(ui->m_treeDevlist->currentIndex());
    if (!nvr)
        return;
    int tile = 0;
    forEachChannel(nvr, [&](const QString&, DeviceRecord* channel) {
        if (tile >= grid->getSplitCount())
            return false;
        // Offline channels take no tile.
        if (channel->onlineState == 1)
            playInTile(channel, tile++);
        return true;
    });
}

// No menu entry leads to the sort slots.
void MainviewDeviceList::onMenuAscOrder() {}
void MainviewDeviceList::onMenuDesOrder() {}

void MainviewDeviceList::on_m_treeDevlist_customContextMenuRequested(QPoint pos)
{
    // The tree reports pos in the coordinates indexAt expects, while the menu needs a place on the
    // screen and so takes the cursor's.
    DeviceListNode* node = DeviceListNode::of(ui->m_treeDevlist->indexAt(pos));
    if (node && node->device && node->device->channelNumber == 0)
        m_menu->popup(QCursor::pos());
}

void MainviewDeviceList::on_m_treeDevlist_doubleClicked(QModelIndex index)
{
    DeviceRecord* rec = DeviceListNode::deviceOf(index);
    if (!rec || rec->isRecorder())
        return;
    openChannel(rec);
}

// A single click opens nothing; it only moves the selection to a tile that already plays the
// channel.
void MainviewDeviceList::on_m_treeDevlist_clicked(QModelIndex index)
{
    DeviceRecord* rec = DeviceListNode::deviceOf(index);
    if (!rec || rec->isRecorder())
        return;
    m_page->videoWidget()->selectTileOf(rec);
}
