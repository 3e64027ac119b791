/*
 * Edits the overlay title of a channel and can copy it to others. Selecting a channel requests its
 * settings; parseConfigXml stores the reports in m_records, and the OK slot builds its blocks from
 * those records, so that only the title changes. m_bSaveWaiting holds back a save until the shown
 * channel's report is there. m_bCopying keeps reports fetched for the channel chooser out of the
 * edit.
 */
#include "channels/EditChannelNameDlg.h"

#include "common/UiHelpers.h"
#include "config/ChannelOsdRequest.h"
#include "config/ChannelOsdXml.h"
#include "config/QSysCnfChannelSel.h"
#include "device/DeviceRecord.h"

#include "ui_EditChannelNameDlg.h"

#include <algorithm>

namespace {
constexpr int kChooserMode = 5;
constexpr int kMaxTitleChars = 254;
}

EditChannelNameDlg::EditChannelNameDlg(QWidget* parent)
    : DropShadowWidget(parent), ui(new Ui::EditChannelNameDlg)
{
    ui->setupUi(this);
    m_pChannelSel = new QSysCnfChannelSel(this);
    setButtonImages(ui->m_btnClose, QStringLiteral("mw_close.png"), QStringLiteral("mw_closeA.png"),
                    QStringLiteral("mw_closeA.png"));
    QPalette white = ui->m_lblTextTitle->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    ui->m_lblTextTitle->setPalette(white);
    connect(ui->m_cbxIPChannel, SIGNAL(currentIndexChanged(int)), this, SLOT(CmbBoxIPChannelChanged(int)));
    connect(ui->m_btnChannelNameCopy, SIGNAL(clicked()), this, SLOT(onbtnChannelNameCopyClicked()));
    connect(ui->m_btnClose, SIGNAL(clicked()), this, SLOT(onbtnCloseclicked()));
    connect(ui->m_OKBtn, SIGNAL(clicked()), this, SLOT(onbtnOkClicked()));
    connect(ui->m_CancelBtn, SIGNAL(clicked()), this, SLOT(onbtnCancleClicked()));
    ui->m_lineEditChannelName->setMaxLength(kMaxTitleChars);
    hide();
}

EditChannelNameDlg::~EditChannelNameDlg()
{
    delete ui;
}

void EditChannelNameDlg::setDevice(DeviceRecord* nvr, int channelIndex)
{
    if (!nvr)
        return;
    m_nvr = nvr;
    // A save still waiting for the previous recorder must not go to this one.
    m_bSaveWaiting = false;
    // Clearing a filled list reports index -1, which CmbBoxIPChannelChanged ignores.
    ui->m_cbxIPChannel->clear();
    m_nChannelCount = std::clamp(int(nvr->channelCount), 0, int(ChannelOsdRecords<ChannelNameOsdRecord>::kMaxChannels));
    // Recorder, count and records have to be ready before the first addItem, which already sends a
    // request.
    m_records.ensure(m_nChannelCount);
    // The first entry selects itself and so asks for channel 1.
    for (int i = 0; i < m_nChannelCount; ++i)
        ui->m_cbxIPChannel->addItem(QString::number(i + 1));
    // Index 0 is selected by now and causes no second request; index 3 asks for channel 4 as well.
    ui->m_cbxIPChannel->setCurrentIndex(channelIndex);
}

void EditChannelNameDlg::CmbBoxIPChannelChanged(int index)
{
    if (index < 0)
        return;
    // The waiting title was typed for the channel just left, so changing channel drops that save.
    m_bSaveWaiting = false;
    GetOneChannlOsdInfo(index);
    m_bCopying = false;
}

int EditChannelNameDlg::GetOneChannlOsdInfo(int channelIndex)
{
    return ChannelOsdRequest::run(m_nvr, channelIndex, m_bCopying,
                                  {ui->m_lblTextInfo,
                                   {ui->m_lineEditChannelName, ui->m_btnChannelNameCopy, ui->m_OKBtn},
                                   {},
                                   ui->m_lineEditChannelName});
}

void EditChannelNameDlg::parseConfigXml(const char* xml)
{
    // The test passed in names the channels that have a record; fill below relies on it, since
    // find gives null for others.
    const QVector<OsdOverlay> overlays =
        ChannelOsdXml::readReply(xml, [this](int index) { return m_records.find(index) != nullptr; });
    const int shown = ui->m_cbxIPChannel->currentIndex();
    for (const OsdOverlay& o : overlays) {
        ChannelOsdXml::fill(o, m_records.find(o.channelId));
        // Only the shown channel's own report goes into the edit: a late
        // one of another channel must not put its title there.
        // Nor over the title a waiting save is about to send.
        if (!m_bCopying && !m_bSaveWaiting && o.hasTitle && o.channelId == shown)
            ui->m_lineEditChannelName->setText(ChannelOsdXml::decodeTitle(o.osdTitle.constData()));
    }
    const ChannelNameOsdRecord* record = m_records.find(shown);
    if (m_bSaveWaiting && record && record->filled) {
        // Cleared before the call, so that one click on OK gives one save even when more reports
        // follow.
        m_bSaveWaiting = false;
        onbtnOkClicked();
    }
}

int EditChannelNameDlg::getChannelRecordMap(QMap<int, ChannelNameOsdRecord*>& out)
{
    // The map is a copy, but its pointers lead to this dialog's own records: the caller must not
    // delete them.
    out = m_records.map();
    return 0;
}

void EditChannelNameDlg::resetRecords()
{
    m_records.reset(m_nChannelCount);
}

int EditChannelNameDlg::chooserRequest(int, int channelIndex)
{
    return GetOneChannlOsdInfo(channelIndex);
}

bool EditChannelNameDlg::chooserMark(int mode, int channelIndex)
{
    ChannelNameOsdRecord* record = m_records.find(channelIndex);
    if (!record || mode != kChooserMode)
        return false;
    // Only a mark: the title itself is taken from the edit when OK is clicked.
    record->copyTitle = 1;
    return true;
}

bool EditChannelNameDlg::chooserReset(int channelIndex)
{
    return m_records.resetOne(channelIndex);
}

void EditChannelNameDlg::onbtnChannelNameCopyClicked()
{
    m_pChannelSel->initChannels(m_nChannelCount, ui->m_cbxIPChannel->currentIndex());
    m_pChannelSel->setMode(kChooserMode);
    m_pChannelSel->setTitle(tr("Channel Name-Channel options"));
    m_pChannelSel->show();
    m_bCopying = true;
}

void EditChannelNameDlg::onbtnOkClicked()
{
    QByteArray title;
    // The edit's limit of 254 counts characters, while this one counts bytes: 200 Chinese
    // characters pass the edit but need 400 bytes at two each.
    if (!ChannelOsdXml::encodeTitle(ui->m_lineEditChannelName->text(), &title)) {
        ui->m_lblTextInfo->setText(
            tr("Maximum support input Two hundred and fifty-five bytes,\none chinese character is two bytes."));
        return;
    }
    const int shown = ui->m_cbxIPChannel->currentIndex();
    const ChannelNameOsdRecord* record = m_records.find(shown);
    if (!record || !m_nvr)
        return;
    // Without the recorder's report the block would switch the display off
    // and move both overlays: ask for it and save when it comes.
    if (!record->filled) {
        // A negative result means that no report will come, so no save is left waiting.
        m_bSaveWaiting = GetOneChannlOsdInfo(shown) >= 0;
        return;
    }
    OsdBlock block = ChannelOsdXml::blockOf(*record);
    block.osdTitle = title;
    QVector<OsdBlock> blocks{block};
    for (auto it = m_records.map().cbegin(); it != m_records.map().cend(); ++it) {
        const ChannelNameOsdRecord* copy = it.value();
        // The shown channel is in the list already. A marked channel without a report, or one
        // checkChannel does not allow, is left out without a message: with channel 1 shown, 2 and
        // 3 marked and 3 not reported, blocks go out for 1 and 2.
        if (it.key() == shown || !copy->copyTitle || !copy->filled
            || ChannelOsdXml::checkChannel(m_nvr, it.key()) != ChannelOsdXml::Allowed)
            continue;
        // Each copy starts from its own channel's record, so it keeps that channel's other overlay
        // settings.
        OsdBlock b = ChannelOsdXml::blockOf(*copy);
        b.osdTitle = title;
        blocks.append(b);
    }
    const QByteArray body = ChannelOsdXml::setBody(blocks, false);
    // On failure the marks, records and typed title stay, so OK can be clicked again.
    if (ChannelOsdXml::sendSetBody(m_nvr, body, "EditChannelNameDlg::onbtnSaveClicked") != 0)
        return;
    // The marks must not carry over to the next save.
    resetRecords();
    ui->m_lblTextInfo->clear();
    accept();
}

void EditChannelNameDlg::leave()
{
    // Otherwise a report that arrives after the dialog is left could still trigger the save.
    m_bSaveWaiting = false;
    ui->m_lblTextInfo->clear();
    resetRecords();
}

void EditChannelNameDlg::onbtnCancleClicked()
{
    leave();
    reject();
}

void EditChannelNameDlg::onbtnCloseclicked()
{
    leave();
    reject();
    close();
}
