/*
 * Builds the recorder's settings window and moves requests and replies between its pages and the
 * recorder. A hover event or openAt ends in showPage, which hides all pages, sends the commands
 * requestsOf lists for the new one and shows it; replies come in through parseConfigXml and go to
 * the reader that buildReplyTable entered for their code. m_nCurrentId holds the chosen tab, and
 * highlightPage looks up the page list under it, so it is set before the labels are touched. Pages
 * must be built before the reply table, which stores pointers to them.
 */
#include "config/CNVRConfig.h"

#include "app/Coravel.h"
#include "common/KorvanaEvent.h"
#include "common/QCoravelMessageBox.h"
#include "common/UiHelpers.h"
#include "config/QEthernetCloudPwSet.h"
#include "config/QSynCnfMaintainSetting.h"
#include "config/QSysCnfEthernetSetting.h"
#include "config/QSysCnfGB28181Setting.h"
#include "config/QSysCnfGeneralSetting.h"
#include "config/QSysCnfPeripheralSetting.h"
#include "config/QSysCnfPreviewSetting.h"
#include "config/QSysCnfRecordPlan.h"
#include "config/QSysCnfStreamSetting.h"
#include "config/QSysCnfSystemInfo.h"
#include "config/QSysCnfTimeSetting.h"
#include "config/QSysCnfUserSetting.h"
#include "config/QSysConfigLabel.h"
#include "device/DeviceRecord.h"
#include "device/DeviceRequests.h"
#include "liveview/MainviewVideoWidget.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>

#include <vector>

// Which page read a reply: a developer's trace, not a line of the debug log.
Q_LOGGING_CATEGORY(lcConfigReplies, "korvana.config", QtInfoMsg)

namespace {

const int kTabIds[5] = {0, 4, 7, 12, 15};
// A static array is filled before a translator can be installed, so the texts are only marked here
// and the constructor passes each through tr() under the same context name.
const char* const kTabTexts[5] = {
    QT_TRANSLATE_NOOP("CNVRConfig", "General"), QT_TRANSLATE_NOOP("CNVRConfig", "Channel"),
    QT_TRANSLATE_NOOP("CNVRConfig", "Network"), QT_TRANSLATE_NOOP("CNVRConfig", "System"),
    QT_TRANSLATE_NOOP("CNVRConfig", "Peripherals")};
// Index i here is index i of m_pages, because pageIndex searches this array and its result is used
// there: page 9 is found at 6, and m_pages[6] is the GB28181 page. A new page needs the same place
// in both, and the counts of 11 raised with them.
const int kPageIds[11] = {1, 2, 3, 5, 6, 8, 9, 11, 13, 14, 16};
constexpr int kPeripheralsTab = 15;
constexpr int kGb28181Page = 9;
constexpr int kNetworkTab = 7;

const QColor kSelectedText(236, 108, 0);
const QColor kUnselectedText(28, 169, 54);

// One step of what the window asks the recorder for as it shows a page.
struct Step {
    enum Kind { Get, Request, Pause } kind;
    int value; // the command code, or the pause in milliseconds
    const char* text = "";
};

std::vector<Step> requestsOf(int pageId)
{
    switch (pageId) {
    case 1: return {{Step::Get, 2500}};
    case 2: return {{Step::Get, 2510}};
    case 3: return {{Step::Get, 2505}};
    case 8: return {{Step::Get, 2005}};
    case 9: return {{Step::Get, 2015}};
    case 11: return {{Step::Get, 3600}};
    // The pause puts the cloud password ahead of the information that
    // shows it.
    case 13: return {{Step::Get, 2515}, {Step::Pause, 50}, {Step::Request, 3000, ""}};
    case 14: return {{Step::Request, 3020, ""}};
    case 16: return {{Step::Request, 3500, " "}, {Step::Pause, 50}, {Step::Get, 3502}};
    default: return {}; // pages 5 and 6 ask for themselves
    }
}

int pageIndex(int pageId)
{
    for (int i = 0; i < 11; ++i)
        if (kPageIds[i] == pageId)
            return i;
    return -1;
}

} // namespace

CNVRConfig::CNVRConfig(QWidget* parent) : DropShadowWidget(parent), m_pOwner(parent)
{
    setFixedSize(kWidth, kHeight);
    m_titleBox = new QGroupBox(tr("System Config"), this);
    m_titleBox->hide();
    m_pMsgBox = new QCoravelMessageBox(this);
    m_btnClose = new QPushButton(this);
    m_btnClose->setObjectName(QStringLiteral("m_btnClose"));
    m_btnClose->setText(tr(""));
    setButtonImages(m_btnClose, QStringLiteral("mw_close.png"), QStringLiteral("mw_closeA.png"),
                    QStringLiteral("mw_closeA.png"));
    connect(m_btnClose, SIGNAL(clicked()), this, SLOT(onCloseBtnClicked()));
    for (QLabel*& line : m_frameLines)
        line = new QLabel(this);
    for (int i = 0; i < 5; ++i)
        m_tabLabels[i] = new QSysConfigLabel(kTabIds[i], tr(kTabTexts[i]), tr(""), tr(""), this);
    // The six labels are shared by the tabs: id 1 is only a starting value, and fillPageLabels
    // gives a label its text and page id when a tab is chosen.
    for (QSysConfigLabel*& label : m_pageLabels)
        label = new QSysConfigLabel(1, tr(""), tr(""), tr(""), this);

    // The first page of each list is the tab id plus one (0 has 1, 12 has 13), and switchTab
    // counts on that to open a tab on its first page.
    m_pageLists[0] = {{1, tr("General")}, {2, tr("User")}, {3, tr("Time")}};
    m_pageLists[4] = {{5, tr("Stream Config")}, {6, tr("Preview Config")}};
    m_pageLists[7] = {{8, tr("Network Config")}};
    m_pageLists[10] = {{11, tr("Record Config")}};
    m_pageLists[12] = {{13, tr("Information")}, {14, tr("Maintain")}};
    m_pageLists[15] = {{16, tr("Disk Browse")}};

    buildPages();
    buildReplyTable();
    hide();
}

CNVRConfig::~CNVRConfig()
{
    // Deleting a child takes it off its parent's list, so the base destructor does not delete the
    // box a second time.
    delete m_pMsgBox;
}

void CNVRConfig::buildPages()
{
    m_pages[0] = m_pGeneral = new QSysCnfGeneralSetting(1, this);
    m_pages[1] = m_pUser = new QSysCnfUserSetting(2, this);
    m_pages[2] = m_pTime = new QSysCnfTimeSetting(3, this);
    m_pages[3] = m_pStream = new QSysCnfStreamSetting(5, this);
    m_pages[4] = m_pPreview = new QSysCnfPreviewSetting(6, this);
    m_pages[5] = m_pEthernet = new QSysCnfEthernetSetting(8, this);
    m_pages[6] = m_pGB28181 = new QSysCnfGB28181Setting(9, this);
    m_pages[7] = m_pRecordPlan = new QSysCnfRecordPlan(11, this);
    m_pages[8] = m_pSystemInfo = new QSysCnfSystemInfo(13, this);
    m_pages[9] = m_pMaintain = new QSynCnfMaintainSetting(14, this);
    m_pages[10] = m_pDisk = new QSysCnfPeripheralSetting(16, this);
}

// Both arguments must deduce the same Reader, so a read method that a page merely inherits would
// not compile here without a cast. The table keeps the bare pointer, so a reader must live as long
// as the window takes replies, and a second entry for one code would replace the first.
template <class Reader>
void CNVRConfig::route(int code, Reader* reader, void (Reader::*read)(const char*))
{
    m_replyReaders.insert(code,
                          ReplyReader{reader, [reader, read](const char* x) { (reader->*read)(x); }});
}

// Which reader takes the reply of a code. Writes have no entry, and neither
// has 3600: the record plan page reads nothing.
void CNVRConfig::buildReplyTable()
{
    route(2005, m_pEthernet, &QSysCnfEthernetSetting::parseConfigXml);
    route(2015, m_pGB28181, &QSysCnfGB28181Setting::parseConfigXml);
    route(2500, m_pGeneral, &QSysCnfGeneralSetting::parseConfigXml);
    route(2505, m_pTime, &QSysCnfTimeSetting::parseConfigXml);
    route(2510, m_pUser, &QSysCnfUserSetting::parseConfigXml);
    // Page 13 asks for 2515, yet the network page's dialog reads the reply. The dialog pointer is
    // fetched once, here, so the network page must already have it when the table is built.
    route(2515, m_pEthernet->cloudPasswordDialog(), &QEthernetCloudPwSet::parseConfigXml);
    route(2550, m_pPreview, &QSysCnfPreviewSetting::parseConfigXml);
    route(2560, m_pStream, &QSysCnfStreamSetting::parseConfigXml);
    route(2561, m_pStream, &QSysCnfStreamSetting::parseCapabilityXml);
    route(3000, m_pSystemInfo, &QSysCnfSystemInfo::parseConfigXml);
    route(3020, m_pMaintain, &QSynCnfMaintainSetting::parseConfigXml);
    route(3500, m_pDisk, &QSysCnfPeripheralSetting::parseConfigXml);
    route(3502, m_pDisk, &QSysCnfPeripheralSetting::parseStoragePolicyXml);
}

void CNVRConfig::initLayout()
{
    m_titleBox->setGeometry(QRect(QPoint(10, 10), QPoint(939, 589)));
    m_titleBox->hide();
    m_btnClose->setGeometry(919, 0, 25, 25);
    m_frameLines[0]->setGeometry(QRect(QPoint(20, 99), QPoint(928, 99)));
    m_frameLines[1]->setGeometry(QRect(QPoint(20, 100), QPoint(20, 578)));
    m_frameLines[2]->setGeometry(QRect(QPoint(929, 100), QPoint(929, 578)));
    m_frameLines[3]->setGeometry(QRect(QPoint(20, 579), QPoint(928, 579)));
    m_frameLines[4]->setGeometry(QRect(QPoint(159, 130), QPoint(159, 559)));
    for (int i = 0; i < 5; ++i)
        m_tabLabels[i]->setLabelGeometry(200 + 120 * i, 50, 120, 50);
    for (int i = 0; i < 6; ++i) {
        m_pageLabels[i]->setLabelGeometry(40, 150 + 50 * i, 120, 50);
        m_pageLabels[i]->hide();
    }
    // A page reaches past the window's right and bottom edges, clipped there.
    const QRect box = m_titleBox->geometry();
    for (QSysCnfPage* page : m_pages) {
        page->setGeometry(160, 100, box.right() - 1, box.bottom() - 1);
        page->hide();
    }
    for (QLabel* line : m_frameLines)
        setBackgroundColour(line, QColor(0, 0, 0));
    // A new window has -1 here, so this runs on the first layout. Without a recorder set, showPage
    // only shows page 1 and requests nothing.
    if (m_nCurrentId != 0) {
        m_nCurrentId = 0;
        highlightTab(0);
        fillPageLabels(0);
        highlightPage(1);
        showPage(1);
    }
    for (QSysCnfPage* page : m_pages)
        page->initLayout();
}

void CNVRConfig::setDevice(DeviceRecord* nvr)
{
    m_pDevice = nvr;
}

void CNVRConfig::setCurrentId(int id)
{
    m_nCurrentId = id;
}

void CNVRConfig::selectTab(int tabId)
{
    switchTab(tabId);
}

void CNVRConfig::openAt(DeviceRecord* nvr, int tabId)
{
    setDevice(nvr);
    // -1 matches no tab, so switchTab does not return early when the same tab was current at the
    // last closing. The recorder is set before this because selectTab already sends the first
    // page's requests to it.
    setCurrentId(-1);
    selectTab(tabId);
    centreOnScreen(this);
    show();
}

void CNVRConfig::addPage(int pageId)
{
    if (pageId != kGb28181Page || hasGb28181Page())
        return;
    m_pageLists[kNetworkTab].append({kGb28181Page, tr("GB28181")});
}

bool CNVRConfig::hasGb28181Page() const
{
    for (const auto& entry : m_pageLists.value(kNetworkTab))
        if (entry.first == kGb28181Page)
            return true;
    return false;
}

void CNVRConfig::setMultipleIPSupported(bool supported)
{
    m_bMultipleIPSupported = supported;
    m_pGB28181->setMultipleIPSupported(supported);
}

void CNVRConfig::setMultipleIPEnabled(bool enabled)
{
    m_bMultipleIPEnabled = enabled;
    m_pGB28181->setMultipleIPEnabled(enabled);
}

QSysConfigLabel* CNVRConfig::tabLabel(int index) const
{
    return index >= 0 && index < 5 ? m_tabLabels[index] : nullptr;
}

QSysConfigLabel* CNVRConfig::pageLabel(int index) const
{
    return index >= 0 && index < 6 ? m_pageLabels[index] : nullptr;
}

QSysCnfPage* CNVRConfig::page(int pageId) const
{
    const int i = pageIndex(pageId);
    return i < 0 ? nullptr : m_pages[i];
}

void CNVRConfig::switchTab(int tabId)
{
    if (tabId == m_nCurrentId)
        return;
    m_nCurrentId = tabId;
    highlightTab(tabId);
    fillPageLabels(tabId);
    // A tab opens on the page numbered one above it, so 7 gives page 8. An id that is no tab is
    // taken as the page id itself.
    const int pageId = QSysConfigLabel::isTabId(tabId) ? tabId + 1 : tabId;
    highlightPage(pageId);
    showPage(pageId);
}

void CNVRConfig::highlightTab(int tabId)
{
    if (!QSysConfigLabel::isTabId(tabId))
        return;
    for (QSysConfigLabel* label : m_tabLabels) {
        if (label->getId() == tabId) {
            label->setBorderColor(true, true, true, false);
            label->setTextColor(kSelectedText);
        } else {
            label->setBorderColor(false, false, false, true);
            label->setTextColor(kUnselectedText);
        }
    }
}

void CNVRConfig::fillPageLabels(int tabId)
{
    // operator[] on a QMap inserts an empty list for a missing key, so the key is tested first.
    if (!m_pageLists.contains(tabId))
        return;
    const PageList& list = m_pageLists[tabId];
    for (int i = 0; i < 6; ++i) {
        // Tab 12 has two pages, so labels 0 and 1 are shown and 2 to 5 hidden. setId ties the
        // label to its page, replacing the id it had under the previous tab.
        if (i < list.size()) {
            m_pageLabels[i]->show();
            m_pageLabels[i]->setText(list[i].second);
            m_pageLabels[i]->setId(list[i].first);
        } else {
            m_pageLabels[i]->hide();
        }
    }
}

void CNVRConfig::highlightPage(int pageId)
{
    if (!m_pageLists.contains(m_nCurrentId))
        return;
    const PageList& list = m_pageLists[m_nCurrentId];
    for (int i = 0; i < list.size() && i < 6; ++i) {
        if (list[i].first == pageId) {
            m_pageLabels[i]->setBorderColor(true, true, false, true);
            m_pageLabels[i]->setTextColor(kSelectedText);
        } else {
            m_pageLabels[i]->setBorderColor(false, false, true, false);
            m_pageLabels[i]->setTextColor(kUnselectedText);
        }
    }
    // The test is on the tab, so the disk page's timer stops when another tab takes over but not
    // while the user stays in Peripherals.
    if (m_nCurrentId != kPeripheralsTab)
        m_pDisk->stopRefreshTimer();
}

// Needs m_pDevice set, which showPage tests before the call. The handle is read once, so all steps
// of a page use the same login.
void CNVRConfig::requestPage(int pageId)
{
    const int handle = m_pDevice->loginHandle;
    for (const Step& step : requestsOf(pageId)) {
        switch (step.kind) {
        case Step::Get:
            DeviceRequests::getConfig(handle, step.value);
            break;
        case Step::Request:
            DeviceRequests::request(handle, step.value, step.text);
            break;
        case Step::Pause:
            DeviceRequests::pause(step.value);
            break;
        }
    }
}

// Hiding all pages first means that an id without a page leaves the page area empty. The window's
// tab is not changed here; callers set it.
void CNVRConfig::showPage(int pageId)
{
    for (QSysCnfPage* page : m_pages)
        page->hide();
    const int index = pageIndex(pageId);
    if (index < 0)
        return;
    if (m_pDevice)
        requestPage(pageId);
    if (pageId == 2)
        m_pUser->enableButtons(true);
    m_pages[index]->show();
    // These pages ask for their channels' settings themselves.
    if (pageId == 5)
        m_pStream->setDevice(m_pDevice);
    else if (pageId == 6)
        m_pPreview->setDevice(m_pDevice);
    else if (pageId == kGb28181Page)
        m_pGB28181->setDevice(m_pDevice);
}

void CNVRConfig::parseConfigXml(const char* xml, int typeWord)
{
    // A code found in the table picks its reader: 2505 goes to the time page, while 3600 has no
    // entry and is dropped without notice. The reader runs inside this call.
    auto reader = m_replyReaders.constFind(typeWord);
    if (!xml || reader == m_replyReaders.constEnd())
        return;
    qCDebug(lcConfigReplies, "CNVRConfig reply %d to %s", typeWord, reader->receiver->metaObject()->className());
    reader->read(xml);
}

void CNVRConfig::customEvent(QEvent* event)
{
    // Only a KorvanaEvent is handled here; the cast gives null for other events and the base class
    // gets those. param1 carries the tab or page id, according to the event type.
    auto* korvana = dynamic_cast<KorvanaEvent*>(event);
    if (!korvana) {
        DropShadowWidget::customEvent(event);
        return;
    }
    const int id = int(korvana->param1());
    switch (korvana->eventType()) {
    case KorvanaEvent::ConfigTabHover:
        switchTab(id);
        break;
    case KorvanaEvent::ConfigPageHover:
        // Every page hover asks again, also for the page already shown.
        if (id != m_nCurrentId) {
            highlightPage(id);
            showPage(id);
        }
        break;
    default:
        break;
    }
}

void CNVRConfig::onCloseBtnClicked()
{
    if (auto* grid = qobject_cast<MainviewVideoWidget*>(m_pOwner))
        grid->setDialogShown(false);
    reject();
    // Nothing reads the disk list while the window is hidden.
    m_pDisk->stopRefreshTimer();
    if (Coravel* control = Coravel::controlOf(this))
        control->resetTab(Coravel::kTabSysSetting);
}

void CNVRConfig::keyPressEvent(QKeyEvent* event)
{
    // Escape takes the close button's path so that the grid's flag, the refresh timer and the
    // control's tab are dealt with too, not just the window hidden.
    if (event->key() == Qt::Key_Escape) {
        onCloseBtnClicked();
        return;
    }
    DropShadowWidget::keyPressEvent(event);
}
