/*
 * Runs the window in which a recorder's channels are filled with cameras: it searches the network,
 * shows the hits in one table and the recorder's channels in the other, and sends the requests to
 * add, delete, readdress or rename. Button slots send numbered commands through DeviceRequests,
 * and the answers come back separately through the on...Reply methods. Both tables are tied
 * together by the camera's address: one that holds a channel is kept out of the searched table and
 * returns there when its channel is deleted. m_searched keeps the hits behind that table, while a
 * repeating timer asks for the channel list that fills the other. setDevice has to come before
 * initView, since without m_nvr no request is sent and the channel table gets no rows.
 */
#include "channels/MainChannelManageWidget.h"

#include "app/Coravel.h"
#include "channels/AddChannelDevDlg.h"
#include "channels/AddedChannelTable.h"
#include "channels/AddressChangeReader.h"
#include "channels/ChannelAddPlan.h"
#include "channels/BatchAddressPlan.h"
#include "channels/ChannelInfoReader.h"
#include "channels/ChannelRequestBody.h"
#include "channels/DeviceEntry.h"
#include "channels/DeviceEntryItem.h"
#include "channels/IpChangeRequest.h"
#include "channels/SearchedDevices.h"
#include "channels/ChannelEditDevDlg.h"
#include "channels/ChannelModifyAllIPDlg.h"
#include "channels/ChannelModifyIPDlg.h"
#include "channels/EditChannelNameDlg.h"
#include "channels/SearchHitReader.h"
#include "common/DebugLog.h"
#include "common/SeamTimer.h"
#include "common/TextHelpers.h"
#include "common/UiHelpers.h"
#include "device/DeviceManager.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRegistry.h"
#include "device/DeviceRequests.h"
#include "config/CNVRConfig.h"
#include "liveview/MainviewVideoWidget.h"

#include "ui_MainChannelManageWidget.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <cstring>

namespace {

// The first three go out through getConfig and carry no body; the others go through setConfig with
// a body built by ChannelRequestBody.
enum Command {
    kCmdSearchStart = 3801,
    kCmdSearchEnd = 3802,
    kCmdChannelList = 3803,
    kCmdAddChannels = 3804,
    kCmdDeleteChannel = 3805,
    kCmdBatchModifyIp = 3810,
    kCmdDeleteChannels = 3811,
};

constexpr int kNetworkTab = 7;
constexpr int kAddedPauseMs = 100;
constexpr int kDeletedPauseMs = 500;

// The address column carries the check marks as well as the text, and it is the key by which a row
// is matched to its record in m_searched.
const int kSearchIp = SearchedDevices::kAddress;

constexpr int kAddressWidth = 120;

// An address column is never narrower than the widest address needs, with
// the check mark of the searched table's cells, so no address is elided.
int addressColumnWidth(const QAbstractItemView* view, bool checkable)
{
    // The option is filled by hand because no real cell exists yet to measure. initFrom does not
    // set the font member of an item option, and the style measures the text with that font, so it
    // is copied from the view.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.widget = view;
    option.font = view->font();
    option.text = QStringLiteral("255.255.255.255");
    option.displayAlignment = Qt::AlignCenter;
    option.features = QStyleOptionViewItem::HasDisplay;
    if (checkable)
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
    // A column's width includes its grid line, so one pixel is added. A cell measured at 130 gives
    // a column of 131, while one measured at 100 gives 101 and is raised to the minimum of 120.
    const int grid = 1;
    const QSize cell = view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), view);
    return std::max(kAddressWidth, cell.width() + grid);
}

} // namespace

// The cast gives null when the parent is not a MainviewVideoWidget, which is why m_tileGrid is
// tested before the deletions, the closing and the network settings use it.
MainChannelManageWidget::MainChannelManageWidget(QWidget* parent)
    : DropShadowWidget(parent), ui(new Ui::MainChannelManageWidget),
      m_tileGrid(qobject_cast<MainviewVideoWidget*>(parent)),
      m_searched(std::make_unique<SearchedDevices>()),
      m_searchTimer(new SeamTimer(this)),
      m_searchFinishTimer(new SeamTimer(this)), m_listTimer(new SeamTimer(this))
{
    ui->setupUi(this);
    setButtonImages(ui->m_btnClose, QStringLiteral("mw_close.png"), QStringLiteral("mw_closeA.png"),
                    QStringLiteral("mw_closeA.png"));
    QPalette titlePalette = ui->m_lblTextTitle->palette();
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    ui->m_lblTextTitle->setPalette(titlePalette);
    setUpSearchTable();
    setUpAddedTable();
    // The channel table gets its delete buttons through this callback, so each button it asks for
    // is already connected to onDelBtnClicked of this window.
    m_addedTable = std::make_unique<AddedChannelTable>(ui->m_AddDevTableWidget,
                                                       [this] { return makeDeleteButton(); });

    // The dialogs are made once and reused: each slot hands over the current camera or recorder
    // and shows the same dialog again.
    m_modifyIpDlg = new ChannelModifyIPDlg(this);
    m_modifyAllIpDlg = new ChannelModifyAllIPDlg(this);
    m_editDevDlg = new ChannelEditDevDlg(this);
    m_addDevDlg = new AddChannelDevDlg(this);
    m_editNameDlg = new EditChannelNameDlg(this);

    // These connections are matched by name and signature at run time. Renaming a slot or changing
    // its arguments still compiles, but the connection then fails with no more than a warning in
    // the log.
    connect(ui->m_btnClose, SIGNAL(clicked()), this, SLOT(onbtnCloseclicked()));
    QHeaderView* searchHeader = ui->m_SearchDevTableView->horizontalHeader();
    connect(searchHeader, SIGNAL(sectionClicked(int)), this, SLOT(onSearchDevTableViewSort(int)));
    connect(searchHeader, SIGNAL(sectionPressed(int)), this, SLOT(SearchViewHeaderSectionPress(int)));
    // The select-all boxes are connected by clicked, which setCheckState does not emit. The item
    // handlers can therefore correct a box from code without overwriting the marks of the single
    // rows.
    connect(ui->m_SearchViewAllChkBox, SIGNAL(clicked()), this, SLOT(SearchViewAllChkBoxStateChanged()));
    connect(ui->m_SearchDevTableView, SIGNAL(clicked(QModelIndex)), this,
            SLOT(SearchViewTableItemClicked(QModelIndex)));
    connect(ui->m_AddWidgetAllChkBox, SIGNAL(clicked()), this, SLOT(AddWidgetAllChkBoxStateChanged()));
    connect(ui->m_AddDevTableWidget->horizontalHeader(), SIGNAL(sectionPressed(int)), this,
            SLOT(AddWidgetHeaderSectionPress(int)));
    connect(ui->m_AddDevTableWidget, SIGNAL(itemClicked(QTableWidgetItem*)), this,
            SLOT(AddWidgetTableItemClicked(QTableWidgetItem*)));
    connect(m_searchTimer, SIGNAL(timeout()), this, SLOT(OnDevSearchTimer()));
    connect(m_searchFinishTimer, SIGNAL(timeout()), this, SLOT(OnCheckDevSearchRecvFinshTimer()));
    connect(m_listTimer, SIGNAL(timeout()), this, SLOT(OnGetNVRListTimer()));
    connect(ui->m_SearchDevBtn, SIGNAL(clicked()), this, SLOT(onSearchDevBtnClicked()));
    connect(ui->m_AddAllDevBtn, SIGNAL(clicked()), this, SLOT(onAddAllDevBtnClicked()));
    connect(ui->m_AddDevBtn, SIGNAL(clicked()), this, SLOT(onAddDevBtnClicked()));
    connect(ui->m_DelDevBtn, SIGNAL(clicked()), this, SLOT(onDelDevBtnClicked()));
    connect(ui->m_EditDevBtn, SIGNAL(clicked()), this, SLOT(onEditDevBtnClicked()));
    connect(ui->m_EditChannelBtn, SIGNAL(clicked()), this, SLOT(onEditChannelBtnClicked()));
    connect(ui->m_ModifyIPBtn, SIGNAL(clicked()), this, SLOT(onModifyIPBtnClicked()));
    connect(ui->m_ModifyAllIPBtn, SIGNAL(clicked()), this, SLOT(onModifyAllIPBtnClicked()));
    connect(ui->m_NVRNetBtn, SIGNAL(clicked()), this, SLOT(onNVRNetBtnClicked()));
    connect(ui->m_SearchDevTableView, SIGNAL(doubleClicked(QModelIndex)), this,
            SLOT(onSearchDevTableViewDoubleClicked(QModelIndex)));
    connect(ui->m_AddDevTableWidget, SIGNAL(doubleClicked(QModelIndex)), this,
            SLOT(onAddDevTableWidgetDoubleClicked(QModelIndex)));
    hide();
}

MainChannelManageWidget::~MainChannelManageWidget()
{
    // The timers, the dialogs and the cells with their device entries go
    // with the window as its children; the model with m_searched.
    delete ui;
}

const QVector<ChannelRecord>& MainChannelManageWidget::searchList() const
{
    return m_searched->records();
}

const ChannelRecord* MainChannelManageWidget::findSearchRecord(const char* ip) const
{
    return m_searched->find(ip);
}

QStandardItemModel* MainChannelManageWidget::searchModel() const
{
    return m_searched->model();
}

void MainChannelManageWidget::setUpSearchTable()
{
    QTableView* view = ui->m_SearchDevTableView;
    searchModel()->setHorizontalHeaderLabels(
        {tr("IP"), tr("Protocol"), tr("Channel Names"), tr("File System Version")});
    view->setModel(searchModel());
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setMouseTracking(true);
    view->horizontalHeader()->setSectionsClickable(true);
    // One width for each column, in the order of the header labels; the loop below runs to 4, so a
    // new column needs a label, a width and a higher limit.
    const int widths[] = {addressColumnWidth(view, true), 60, 320, 230};
    for (int c = 0; c < 4; ++c)
        view->setColumnWidth(c, widths[c]);
}

void MainChannelManageWidget::setUpAddedTable()
{
    QTableWidget* table = ui->m_AddDevTableWidget;
    table->setColumnCount(6);
    table->setHorizontalHeaderLabels(
        {tr("CH."), tr("IP"), tr("Protocol"), tr("Channel Names"), tr("State"), tr("Delete")});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be selected here, but the edit and rename buttons act on the first one;
    // deletion goes by the check marks and not by the selection.
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setMouseTracking(true);
    table->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(235, 235, 235); }"));
    const int widths[] = {70, addressColumnWidth(table, false), 60, 300, 130, 50};
    for (int c = 0; c < 6; ++c)
        table->setColumnWidth(c, widths[c]);
}

// The recorder is borrowed: this window keeps the pointer and does not delete it. Null is accepted
// and leaves the window without a recorder, in which case the request methods return -1.
int MainChannelManageWidget::setDevice(DeviceRecord* nvr)
{
    m_nvr = nvr;
    return 0;
}

// Prepares the window for each opening. It lays the select-all boxes over the first header cell of
// each table, 5 pixels in from the corner, so the tables must have their final geometry by then.
void MainChannelManageWidget::initView()
{
    const QRect added = ui->m_AddDevTableWidget->geometry();
    ui->m_AddWidgetAllChkBox->setGeometry(added.x() + 5, added.y() + 5, 20, 15);
    ui->m_AddWidgetAllChkBox->setChecked(false);
    const QRect searched = ui->m_SearchDevTableView->geometry();
    ui->m_SearchViewAllChkBox->setGeometry(searched.x() + 5, searched.y() + 5, 20, 15);
    ui->m_SearchViewAllChkBox->setChecked(false);
    m_listTimer->start(kListRefreshMs);
    // One row for each channel of the recorder, used or not. The add methods look for free places
    // among these rows, so with no rows nothing can be added.
    if (m_nvr)
        ui->m_AddDevTableWidget->setRowCount(m_nvr->channelCount);
}

// Undoes initView: the polling stops and the rows go, so the next opening has to call initView
// again to restart the timer and size the table.
void MainChannelManageWidget::onbtnCloseclicked()
{
    m_listTimer->stop();
    ui->m_AddDevTableWidget->clearContents();
    ui->m_AddDevTableWidget->setRowCount(0);
    if (m_tileGrid)
        m_tileGrid->setDialogShown(false);
    reject();
    if (Coravel* control = Coravel::controlOf(this))
        control->resetTab(Coravel::kTabVideoManage);
}

void MainChannelManageWidget::keyPressEvent(QKeyEvent* event)
{
    // Escape takes the same path as the close button, so that the polling stops and the main
    // window's tab is reset then too.
    if (event->key() == Qt::Key_Escape) {
        onbtnCloseclicked();
        return;
    }
    DropShadowWidget::keyPressEvent(event);
}

// Select-all boxes and sorting.

void MainChannelManageWidget::setAddedChecks(Qt::CheckState state)
{
    QTableWidget* table = ui->m_AddDevTableWidget;
    for (int r = 0; r < table->rowCount(); ++r) {
        // A row that no channel report has filled may have no cell yet, and item then gives null.
        if (QTableWidgetItem* cell = table->item(r, 0))
            cell->setCheckState(state);
    }
}

void MainChannelManageWidget::AddWidgetAllChkBoxStateChanged()
{
    setAddedChecks(ui->m_AddWidgetAllChkBox->checkState());
}

// The box covers just a part of the first header cell, so a press elsewhere on that cell toggles
// it as well. Setting the box from code emits no clicked, so the rows have to be set here
// explicitly.
void MainChannelManageWidget::AddWidgetHeaderSectionPress(int logicalIndex)
{
    if (logicalIndex != 0)
        return;
    QCheckBox* box = ui->m_AddWidgetAllChkBox;
    box->setCheckState(box->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    setAddedChecks(box->checkState());
}

// Keeps the select-all box in step with the rows: with three of four cells checked it is cleared,
// and checking the fourth sets it. Rows without a cell are passed over, and clicks in other
// columns change nothing.
void MainChannelManageWidget::AddWidgetTableItemClicked(QTableWidgetItem* item)
{
    QTableWidget* table = ui->m_AddDevTableWidget;
    if (!item || item->tableWidget() != table || item->column() != 0)
        return;
    bool allChecked = true;
    for (int r = 0; r < table->rowCount(); ++r) {
        if (QTableWidgetItem* cell = table->item(r, 0))
            allChecked = allChecked && cell->checkState() == Qt::Checked;
    }
    ui->m_AddWidgetAllChkBox->setCheckState(allChecked ? Qt::Checked : Qt::Unchecked);
}

void MainChannelManageWidget::SearchViewAllChkBoxStateChanged()
{
    m_searched->setAllChecked(ui->m_SearchViewAllChkBox->checkState());
}

void MainChannelManageWidget::SearchViewTableItemClicked(const QModelIndex& index)
{
    if (index.row() < 0 || index.column() < 0 || !index.model())
        return;
    // The clicked row is selected explicitly because onModifyIPBtnClicked takes its camera from
    // the selection and not from the check mark.
    ui->m_SearchDevTableView->selectRow(index.row());
    if (index.column() == kSearchIp)
        ui->m_SearchViewAllChkBox->setCheckState(m_searched->allChecked() ? Qt::Checked : Qt::Unchecked);
}

void MainChannelManageWidget::SearchViewHeaderSectionPress(int) {}

// m_ipSortOrder holds the order for the next sort, 1 for ascending and 2 for descending, and is
// flipped at the end. After a search it starts at 1, so the result is shown ascending and the
// first click on the address header turns it descending.
void MainChannelManageWidget::sortByAddress()
{
    QHeaderView* header = ui->m_SearchDevTableView->horizontalHeader();
    header->setSortIndicatorShown(true);
    const Qt::SortOrder order = m_ipSortOrder == 1 ? Qt::AscendingOrder : Qt::DescendingOrder;
    searchModel()->sort(kSearchIp, order);
    header->setSortIndicator(kSearchIp, order);
    m_ipSortOrder = m_ipSortOrder == 1 ? 2 : 1;
}

void MainChannelManageWidget::onSearchDevTableViewSort(int index)
{
    if (index == kSearchIp) {
        sortByAddress();
        return;
    }
    // The other columns share one toggle. A click on the protocol header sorts ascending, and a
    // click on the names header after it sorts descending. The indicator is hidden since it would
    // still point at the address column.
    ui->m_SearchDevTableView->horizontalHeader()->setSortIndicatorShown(false);
    searchModel()->sort(index, m_columnSortOrder == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
    m_columnSortOrder = m_columnSortOrder == 1 ? 2 : 1;
}

// The LAN search.

void MainChannelManageWidget::setSearchControlsEnabled(bool enabled)
{
    // Both tables are locked along with the buttons, so marks, selections and double clicks cannot
    // act on hits that are still being collected. finishSearch unlocks them again.
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->m_SearchDevTableView, ui->m_SearchDevBtn, ui->m_ModifyIPBtn, ui->m_ModifyAllIPBtn,
             ui->m_AddDevBtn, ui->m_AddAllDevBtn, ui->m_DelDevBtn, ui->m_AddDevTableWidget})
        w->setEnabled(enabled);
}

// Starts a search in three stages: hits are collected for kSearchWindowMs, then their number is
// checked every kSearchQuietMs, and once it stops growing finishSearch fills the table. The old
// hits are cleared before the request, so that no early reply is lost.
void MainChannelManageWidget::onSearchDevBtnClicked()
{
    // A quiet check of the search before would otherwise end this one.
    m_searchFinishTimer->stop();
    m_searched->clear();
    m_ipSortOrder = 1;
    m_columnSortOrder = 1;
    if (m_nvr) {
        m_lastHitCount = 0;
        DeviceRequests::getConfig(m_nvr->loginHandle, kCmdSearchStart);
    }
    // The timer runs without a recorder too. The controls are locked on the next line, and the end
    // of the timer chain is what unlocks them.
    m_searchTimer->start(kSearchWindowMs);
    setSearchControlsEnabled(false);
}

void MainChannelManageWidget::OnDevSearchTimer()
{
    // Stopped by hand so that the window ends once; from here on the quiet check repeats until it
    // ends the search.
    m_searchTimer->stop();
    m_searchFinishTimer->start(kSearchQuietMs);
}

// The search ends at the first check that finds no more records than the one before. With 12, 15
// and 15 records at three checks, the first two store the new count and the third finishes.
void MainChannelManageWidget::OnCheckDevSearchRecvFinshTimer()
{
    const int hits = searchList().size();
    if (hits > m_lastHitCount) {
        m_lastHitCount = hits;
        return;
    }
    m_searchFinishTimer->stop();
    finishSearch();
}

void MainChannelManageWidget::finishSearch()
{
    // Rows are added now and not as hits arrive, so the comparison with the channel table uses its
    // state at the end of the search.
    fillSearchTable();
    if (m_nvr)
        DeviceRequests::getConfig(m_nvr->loginHandle, kCmdSearchEnd);
    // Also without a recorder: a search that ends leaves no timer behind.
    m_searchTimer->stop();
    m_searchFinishTimer->stop();
    setSearchControlsEnabled(true);
}

// Takes one hit into m_searched. 0 means a new or updated camera, or a hit without a protocol,
// which is not stored; -1 means no hit, a dropped one or a camera that already holds a channel.
int MainChannelManageWidget::onSearchReply(int, const char* xml)
{
    ChannelRecord hit;
    const SearchHitReader::Result read = SearchHitReader::read(xml, &hit);
    if (read == SearchHitReader::NotAHit)
        return -1;
    if (read == SearchHitReader::NoProtocol)
        return 0;
    switch (m_searched->merge(hit)) {
    case SearchedDevices::Appended:
        // Even for the -1 the record stays in m_searched. returnToSearchTable needs it there to
        // rebuild the row if the camera's channel is deleted later.
        return isIpAdded(hit.ipAddress) ? -1 : 0;
    case SearchedDevices::Updated:
        return 0;
    case SearchedDevices::Dropped:
        break;
    }
    return -1;
}

bool MainChannelManageWidget::updateSearchRow(const char* ip, const char* name, const char* version)
{
    return m_searched->updateRow(ip, name, version);
}

void MainChannelManageWidget::fillSearchTable()
{
    for (const ChannelRecord& record : searchList()) {
        if (!isIpAdded(record.ipAddress))
            m_searched->appendRow(record);
    }
    searchModel()->setSortRole(Qt::UserRole);
    sortByAddress();
}

// Puts a camera back after its channel was deleted, if its row is not already there and the search
// had found it. A camera unknown to m_searched gets no row, and the table is just sorted again.
void MainChannelManageWidget::returnToSearchTable(QString ip)
{
    const QByteArray address = ip.toLatin1();
    if (findSearchRow(address.constData(), nullptr))
        return;
    if (ChannelRecord* record = m_searched->find(address.constData())) {
        m_searched->appendRow(*record);
        // State 2 protects the new row: a channel list sent before the deletion took effect may
        // still name this camera, and applyChannelInfo would remove the row at once.
        // clearReturnedMark uses the mark up.
        record->addState = 2;
    }
    searchModel()->setSortRole(Qt::UserRole);
    // Forces ascending order, whichever way the table was sorted last, because sortByAddress would
    // otherwise flip it with each deletion.
    m_ipSortOrder = 1;
    sortByAddress();
}

bool MainChannelManageWidget::findSearchRow(const char* ip, int* row) const
{
    return m_searched->findRow(ip, row);
}

bool MainChannelManageWidget::isIpAdded(const char* ip) const
{
    return ip && m_addedTable->showsAddress(QString::fromLatin1(ip));
}

int MainChannelManageWidget::onChannelOsdReply(int, const char* xml)
{
    if (!xml)
        return -1;
    if (m_editNameDlg)
        m_editNameDlg->parseConfigXml(xml);
    return 0;
}

// The channel list.

void MainChannelManageWidget::OnGetNVRListTimer()
{
    if (m_nvr)
        DeviceRequests::getConfig(m_nvr->loginHandle, kCmdChannelList);
}

// The button does not store its row. onDelBtnClicked works it out from the button's place in the
// table when it is pressed.
QPushButton* MainChannelManageWidget::makeDeleteButton()
{
    auto* button = new QPushButton;
    button->setFixedSize(25, 25);
    setButtonImages(button, QStringLiteral("ptz_presetDelete.png"), QStringLiteral("ptz_presetDeleteA.png"),
                    QStringLiteral("ptz_presetDeleteA.png"));
    connect(button, SIGNAL(clicked()), this, SLOT(onDelBtnClicked()));
    return button;
}

// Looks the recorder up by the login handle of the reply and not through m_nvr. An unknown handle
// gives -1, while a readable reply with no entries changes nothing and gives 0.
int MainChannelManageWidget::onChannelListReply(int loginHandle, const char* xml)
{
    DeviceManager* layer = DeviceManager::instance();
    DeviceRecord* recorder = nullptr;
    if (!xml || !layer)
        return -1;
    layer->registry()->findByLoginHandle(loginHandle, &recorder);
    if (!recorder)
        return -1;
    for (const ChannelInfoEntry& entry : ChannelInfoReader::read(xml))
        applyChannelInfo(*recorder, entry);
    return 0;
}

void MainChannelManageWidget::applyChannelInfo(const DeviceRecord& recorder, const ChannelInfoEntry& e)
{
    // An entry whose channel id is not a number still clears its address from the searched table,
    // but it touches neither a device record nor a channel row.
    bool numbered = false;
    const int channelId = e.channelId.toInt(&numbered);
    DeviceRecord* channel = nullptr;
    if (numbered)
        DeviceManager::instance()->registry()->findDevice(
            DeviceRegistry::channelKey(recorder.address, channelId), &channel);
    // Protocol names other than these three leave the channel's accessProtocol as it was.
    if (channel) {
        if (e.protocol == "VXP")
            channel->accessProtocol = 0;
        else if (e.protocol == "ONVIF")
            channel->accessProtocol = 1;
        else if (e.protocol == "RTSP")
            channel->accessProtocol = 2;
    }
    // A camera that now holds a channel leaves the searched table, but one
    // just put back after its deletion survives the first list.
    int row = 0;
    // The mark is looked at only when the address has a row. For a camera just put back, the first
    // list naming it finds state 2, sets it to 0 and keeps the row; the next list naming it
    // removes the row.
    if (findSearchRow(e.ipAddr.constData(), &row) && !clearReturnedMark(QString::fromLatin1(e.ipAddr)))
        searchModel()->removeRow(row);
    // Channel ids count from 1 and rows from 0, so channel 1 fills row 0.
    if (numbered)
        m_addedTable->apply(channelId - 1, e);
}

bool MainChannelManageWidget::clearReturnedMark(QString ip)
{
    ChannelRecord* record = m_searched->find(ip.toLatin1().constData());
    if (!record || record->addState != 2)
        return false;
    record->addState = 0;
    return true;
}

bool MainChannelManageWidget::isDeviceAdded(const DeviceEntry* entry) const
{
    if (!entry)
        return false;
    // The field may be filled to its last byte with no terminator, so the length is bounded by the
    // field's size and the copy supplies the terminating zero.
    const QByteArray ip(entry->ipAddress, int(strnlen(entry->ipAddress, sizeof(entry->ipAddress))));
    return isIpAdded(ip.constData());
}

// Write requests.

int MainChannelManageWidget::addDevices(const DeviceEntry* entries, int count)
{
    QByteArray body;
    if (!m_nvr || !ChannelRequestBody::add(entries, count, &body))
        return -1;
    return DeviceRequests::setConfig(m_nvr->loginHandle, kCmdAddChannels, body.constData(), body.size());
}

int MainChannelManageWidget::deleteChannel(int channelId)
{
    QByteArray body;
    if (!m_nvr || !ChannelRequestBody::deleteOne(channelId, &body))
        return -1;
    return DeviceRequests::setConfig(m_nvr->loginHandle, kCmdDeleteChannel, body.constData(), body.size());
}

int MainChannelManageWidget::deleteChannels(const int* channelIds, int count)
{
    QByteArray body;
    if (!m_nvr || !ChannelRequestBody::deleteSeveral(channelIds, count, &body))
        return -1;
    return DeviceRequests::setConfig(m_nvr->loginHandle, kCmdDeleteChannels, body.constData(), body.size());
}

int MainChannelManageWidget::NVRChannelBatchModifyIP(const IpChangeRequest* requests, int count)
{
    QByteArray body;
    if (!m_nvr || !ChannelRequestBody::batchModify(requests, count, &body))
        return -1;
    const int result =
        DeviceRequests::setConfig(m_nvr->loginHandle, kCmdBatchModifyIp, body.constData(), body.size());
    // The body holds the cameras' logins, so it goes to the log through withoutPasswords. Keep to
    // that in further log lines.
    debugLog(0, "NVRChannelBatchModifyIP is xmlbody=%s",
             ChannelRequestBody::withoutPasswords(body).constData());
    DeviceRequests::pause(100);
    return result;
}

// Plans new addresses from startAddress on and sends them in one request. An empty argument gives
// -1 with no reason, a plan that fails gives -1 with the reason in refusal if the caller passed
// one, and 0 says that the plan was accepted, even if it holds no change.
int MainChannelManageWidget::batchModifyIp(QString startAddress, QString netmask, QString gateway,
                                           QString* refusal)
{
    if (startAddress.isEmpty() || netmask.isEmpty() || gateway.isEmpty())
        return -1;
    QString why;
    // Each result other than 0 counts as occupied, so the planner is told the same for a malformed
    // address as for a taken one. The normalised text is not needed here and is dropped.
    auto occupied = [this](const char* address) {
        char normalised[32];
        return checkIpOccupied(normalised, sizeof(normalised), address) != 0;
    };
    const QVector<IpChangeRequest> requests =
        BatchAddressPlan::make(startAddress, netmask, gateway, *m_searched, occupied, &why);
    if (!why.isEmpty()) {
        if (refusal)
            *refusal = why;
        return -1;
    }
    if (!requests.isEmpty())
        NVRChannelBatchModifyIP(requests.constData(), requests.size());
    return 0;
}

// Returns 0 and the normalised address in out when neither table shows it, -1 when it is taken or
// an argument is missing, and -2 when its last part is not a number from 0 to 255. out is written
// only on 0.
int MainChannelManageWidget::checkIpOccupied(char* out, size_t outSize, const char* address) const
{
    if (!out || !address || outSize == 0)
        return -1;
    const QString text = QString::fromLatin1(address);
    const int dot = text.lastIndexOf(QLatin1Char('.'));
    bool ok = false;
    const int last = text.mid(dot + 1).toInt(&ok);
    if (!ok || last < 0 || last > 255)
        return -2;
    const QString normalised = text.left(dot + 1) + QString::number(last);
    if (findSearchRow(normalised.toLatin1().constData(), nullptr) || m_addedTable->showsAddress(normalised))
        return -1;
    const QByteArray bytes = normalised.toLatin1();
    // A longer address is cut to leave room for the terminating zero: a buffer of 32 takes at most
    // 31 characters.
    const size_t n = std::min(size_t(bytes.size()), outSize - 1);
    std::memcpy(out, bytes.constData(), n);
    out[n] = 0;
    return 0;
}

void MainChannelManageWidget::applyIpChange(const IpChangeRequest* request)
{
    if (request)
        m_searched->apply(*request);
}

// Replies to address changes.

int MainChannelManageWidget::onModifyIPReply(int loginHandle, const char* xml)
{
    // Replies of up to two characters are refused. strnlen stops after three bytes, so a long
    // reply is not scanned to its end just for this test.
    if (!xml || strnlen(xml, 3) <= 2)
        return -1;
    DeviceManager* layer = DeviceManager::instance();
    DeviceRecord* device = nullptr;
    if (layer)
        layer->registry()->findByLoginHandle(loginHandle, &device);
    AddressChange change;
    if (!device || !AddressChangeReader::readSingle(xml, &change))
        return -1;
    m_searched->apply(change);
    return 0;
}

int MainChannelManageWidget::onBatchModifyIPReply(int, const char* xml)
{
    // A batch reply may hold several changes, and each is applied on its own. Unlike the single
    // reply, no login handle is looked up, and a reply without changes is no error.
    for (const AddressChange& change : AddressChangeReader::readBatch(xml))
        m_searched->apply(change);
    return 0;
}

// The actions on the channels.

bool MainChannelManageWidget::isRowOccupied(int row) const
{
    // A free channel has either no address cell or an empty one. A row outside the table has no
    // cell and so counts as free; callers keep row within rowCount themselves.
    const QTableWidgetItem* ip = ui->m_AddDevTableWidget->item(row, AddedChannelTable::kAddress);
    return ip && !ip->text().isEmpty();
}

int MainChannelManageWidget::usedCount() const
{
    int used = 0;
    for (int r = 0; r < ui->m_AddDevTableWidget->rowCount(); ++r)
        used += isRowOccupied(r) ? 1 : 0;
    return used;
}

bool MainChannelManageWidget::isRecorderFull() const
{
    // Without a recorder this is false, so a caller that goes on to use m_nvr must test it
    // separately.
    return m_nvr && usedCount() == m_nvr->channelCount;
}

void MainChannelManageWidget::onAddAllDevBtnClicked()
{
    if (!m_nvr)
        return;
    const int free = m_nvr->channelCount - usedCount();
    if (isRecorderFull() || free <= 0)
        return;
    QVector<int> freeRows;
    for (int r = 0; r < ui->m_AddDevTableWidget->rowCount(); ++r)
        if (!isRowOccupied(r))
            freeRows.append(r);
    // No pick without a row to take it (a table not yet sized to the recorder).
    const QVector<int> picked =
        ChannelAddPlan::pickForAddAll(searchList(), m_nvr->address, std::min(free, int(freeRows.size())),
                                      [this](const char* ip) { return isIpAdded(ip); });
    if (picked.isEmpty())
        return;
    QVector<DeviceEntry> entries;
    // The picks are indexes into searchList, and each takes the free row at the same position.
    // With four channels and rows 0 and 2 in use, freeRows is 1 and 3, so the first pick goes to
    // row 1 and the second to row 3. There are no more picks than free rows.
    for (int k = 0; k < picked.size(); ++k) {
        // searchList is read-only, so the record is fetched again by its address to be marked.
        ChannelRecord* record = m_searched->find(searchList()[picked[k]].ipAddress);
        record->addState = 1;
        entries.append(ChannelAddPlan::entryFor(*record, freeRows[k]));
    }
    addDevices(entries.constData(), entries.size());
}

void MainChannelManageWidget::onAddDevBtnClicked()
{
    const QStringList checked = m_searched->checkedAddresses();
    if (isRecorderFull() || checked.isEmpty() || !m_nvr)
        return;
    QVector<DeviceEntry> entries;
    int used = usedCount();
    int cursor = 0;
    const int rows = ui->m_AddDevTableWidget->rowCount();
    for (const QString& address : checked) {
        if (used >= m_nvr->channelCount)
            break;
        ChannelRecord* record = m_searched->find(address.toLatin1().constData());
        if (!record)
            continue;
        record->addState = 1;
        // cursor only moves forward, because rows given out in this loop still look free until the
        // recorder reports them. With rows 0, 1 and 3 in use, the first camera gets row 2, cursor
        // steps to 3, and the second gets row 4.
        while (cursor < rows && isRowOccupied(cursor))
            ++cursor;
        if (cursor < rows) {
            entries.append(ChannelAddPlan::entryFor(*record, cursor));
            ++used;
            ++cursor;
        }
    }
    if (!entries.isEmpty())
        addDevices(entries.constData(), entries.size());
}

void MainChannelManageWidget::onSearchDevTableViewDoubleClicked(const QModelIndex& index)
{
    if (isRecorderFull() || index.row() < 0 || index.column() < 0 || !index.model())
        return;
    const QStandardItem* ip = searchModel()->item(index.row(), kSearchIp);
    ChannelRecord* record = ip ? m_searched->find(ip->text().toLatin1().constData()) : nullptr;
    if (!record)
        return;
    int row = 0;
    while (row < ui->m_AddDevTableWidget->rowCount() && isRowOccupied(row))
        ++row;
    if (row >= ui->m_AddDevTableWidget->rowCount())
        return;
    const DeviceEntry entry = ChannelAddPlan::entryFor(*record, row);
    // The record is marked as added only once the request went out, so after a failed one the
    // camera keeps its earlier state.
    if (addDevices(&entry, 1) == 0) {
        record->addState = 1;
        DeviceRequests::pause(kAddedPauseMs);
    }
}

// Tidies up after a deletion the recorder accepted: the camera goes back to the searched table,
// and its tile and device are released. Tiles count from 1, hence row + 1. m_tileGrid is used
// without a test, so callers must have checked it.
void MainChannelManageWidget::dropDeletedChannel(int row, const QString& address)
{
    returnToSearchTable(address);
    m_tileGrid->stopChannel(row + 1);
    if (Coravel* control = Coravel::instance())
        control->releaseChannelDevice(row + 1);
}

void MainChannelManageWidget::onDelBtnClicked()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!m_tileGrid || !button)
        return;
    QTableWidget* table = ui->m_AddDevTableWidget;
    // A cell widget is a child of the table's viewport, and indexAt expects viewport coordinates,
    // so the button's top left corner leads to its cell.
    const QModelIndex at = table->indexAt(button->frameGeometry().topLeft());
    const int row = at.row();
    if (!at.isValid() || at.column() != AddedChannelTable::kDelete || !table->cellWidget(row, at.column())
        || !isRowOccupied(row))
        return;
    // The address is copied before the request, as it is needed afterwards to put the camera back
    // in the searched table.
    const QString address = table->item(row, AddedChannelTable::kAddress)->text();
    if (deleteChannel(row) != 0)
        return;
    dropDeletedChannel(row, address);
    DeviceRequests::pause(kDeletedPauseMs);
}

void MainChannelManageWidget::onDelDevBtnClicked()
{
    if (!m_tileGrid)
        return;
    QTableWidget* table = ui->m_AddDevTableWidget;
    // Rows and addresses are gathered in step before anything is sent, so rows[i] and addresses[i]
    // belong to the same channel whatever happens to the cells later. Checked rows without a
    // camera are left out.
    QVector<int> rows;
    QStringList addresses;
    for (int r = 0; r < table->rowCount(); ++r) {
        const QTableWidgetItem* check = table->item(r, 0);
        if (check && check->checkState() == Qt::Checked && isRowOccupied(r)) {
            rows.append(r);
            addresses.append(table->item(r, AddedChannelTable::kAddress)->text());
        }
    }
    // One request covers the whole selection; if it fails, no tile is stopped and no camera is put
    // back.
    if (!rows.isEmpty() && deleteChannels(rows.constData(), rows.size()) == 0)
        for (int i = 0; i < rows.size(); ++i)
            dropDeletedChannel(rows[i], addresses[i]);
    DeviceRequests::pause(kDeletedPauseMs);
}

// Opens the dialog that suits the row: adding for a free channel, editing for one with a camera. A
// row with no address cell at all opens neither.
void MainChannelManageWidget::editChannelDevice(int row)
{
    QTableWidgetItem* ip = ui->m_AddDevTableWidget->item(row, AddedChannelTable::kAddress);
    if (!ip)
        return;
    if (ip->text().isEmpty()) {
        m_addDevDlg->setRow(row);
        m_addDevDlg->show();
        return;
    }
    const DeviceEntry* entry = DeviceEntryItem::entryOf(ip);
    if (!entry)
        return;
    // Starting from zero leaves the port of the other protocol and the fields not copied here at
    // 0. Protocol 0 puts the port into vxpPort, any other value into onvifPort.
    ChannelRecord channel = ChannelRecord::zeroed();
    channel.protocol = entry->protocol;
    (entry->protocol == 0 ? channel.vxpPort : channel.onvifPort) = uint32_t(entry->port);
    copyField(channel.ipAddress, entry->ipAddress);
    copyField(channel.username, entry->username);
    copyField(channel.password, entry->password);
    m_editDevDlg->setChannel(&channel, m_nvr, row);
    m_editDevDlg->show();
}

void MainChannelManageWidget::onAddDevTableWidgetDoubleClicked(const QModelIndex& index)
{
    if (index.row() < 0 || index.column() < 0 || !index.model())
        return;
    editChannelDevice(index.row());
}

void MainChannelManageWidget::onEditDevBtnClicked()
{
    const QModelIndexList rows = ui->m_AddDevTableWidget->selectionModel()->selectedRows();
    // Of several selected rows the first is edited. A free row is ignored here, while a double
    // click on it opens the dialog for adding.
    if (!rows.isEmpty() && isRowOccupied(rows.first().row()))
        editChannelDevice(rows.first().row());
}

void MainChannelManageWidget::onEditChannelBtnClicked()
{
    const QModelIndexList rows = ui->m_AddDevTableWidget->selectionModel()->selectedRows();
    if (rows.isEmpty() || !isRowOccupied(rows.first().row()))
        return;
    m_editNameDlg->setDevice(m_nvr, rows.first().row());
    m_editNameDlg->show();
}

void MainChannelManageWidget::onModifyIPBtnClicked()
{
    const QModelIndexList rows = ui->m_SearchDevTableView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const QStandardItem* ip = searchModel()->item(rows.first().row(), kSearchIp);
    const ChannelRecord* record = ip ? m_searched->find(ip->text().toLatin1().constData()) : nullptr;
    if (!record)
        return;
    // The dialog is handed a copy that ends with this call, not a pointer to the record in
    // m_searched.
    const ChannelRecord copy = *record;
    m_modifyIpDlg->setChannel(&copy, m_nvr);
    m_modifyIpDlg->show();
}

void MainChannelManageWidget::onModifyAllIPBtnClicked()
{
    // The check marks only decide whether the dialog opens; the addresses are not passed to it,
    // and batchModifyIp plans from m_searched itself.
    if (m_searched->checkedAddresses().isEmpty())
        return;
    m_modifyAllIpDlg->show();
    m_modifyAllIpDlg->setDevice(m_nvr);
}

void MainChannelManageWidget::onNVRNetBtnClicked()
{
    CNVRConfig* config = m_tileGrid ? m_tileGrid->nvrConfig() : nullptr;
    if (!config)
        return;
    // The channel window stays open beside it.
    config->openAt(m_nvr, kNetworkTab);
}
