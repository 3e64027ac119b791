/*
 * Lets the user edit one channel's SIP ID and hands the result to the page that owns the list.
 * setChannelInfo has to run before the dialog is used, because it loads the text and remembers the
 * row and channel that OK passes back. Cancel and close leave the page untouched.
 */
#include "config/GB28181EditVideoChnDlg.h"

#include "common/UiHelpers.h"
#include "config/QSysCnfGB28181Setting.h"
#include "config/SipChannelEntry.h"

#include "ui_GB28181EditVideoChnDlg.h"

namespace {
// Shared by the edit's limit and the test on OK, so the two cannot drift apart.
constexpr int kSipIdLength = 20;
}

GB28181EditVideoChnDlg::GB28181EditVideoChnDlg(QSysCnfGB28181Setting* page)
    : DropShadowWidget(page), ui(new Ui::GB28181EditVideoChnDlg), m_pPage(page)
{
    ui->setupUi(this);
    setButtonImages(ui->m_btnClose, QStringLiteral("mw_close.png"), QStringLiteral("mw_closeA.png"),
                    QStringLiteral("mw_closeA.png"));
    connect(ui->m_btnClose, SIGNAL(clicked()), this, SLOT(onbtnCloseclicked()));
    connect(ui->m_OKBtn, SIGNAL(clicked()), this, SLOT(onbtnOkClicked()));
    connect(ui->m_CancelBtn, SIGNAL(clicked()), this, SLOT(onbtnCancleClicked()));
    QPalette white = ui->m_lblTextTitle->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    ui->m_lblTextTitle->setPalette(white);
    ui->m_lblTextTitle->setAlignment(Qt::AlignCenter);
    ui->m_lblVideoChnSipID->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui->m_lineEditVideoChnSipID->setMaxLength(kSipIdLength);
    hide();
}

GB28181EditVideoChnDlg::~GB28181EditVideoChnDlg()
{
    delete ui;
}

void GB28181EditVideoChnDlg::setChannelInfo(const SipChannelEntry* entry, int row, int channel)
{
    if (!entry)
        return;
    ui->m_lblTextTitle->setText(tr("Video channel SIP ID") + tr("-Channel")
                                + QString::number(entry->channel));
    ui->m_lineEditVideoChnSipID->setText(QString::fromUtf8(entry->sipId));
    // Both are kept because setChannelSipID takes the row together with the channel.
    m_nRow = row;
    m_nChannel = channel;
}

void GB28181EditVideoChnDlg::initLayout()
{
    const int w = width();
    const int h = height();
    // The buttons hang on the bottom right corner: at a width of 400, OK spans 181 to 256 and
    // Cancel starts at 306.
    ui->m_OKBtn->setGeometry(w - 219, h - 42, 75, 23);
    ui->m_CancelBtn->setGeometry(w - 94, h - 42, 75, 23);
    // Label, gap and edit (120, 20 and 200 wide) are centred as one group: at a width of 439 the
    // label starts at 50 and the edit at 190.
    const int left = (w - 339) / 2;
    const int top = (h - 64) / 2;
    ui->m_lblVideoChnSipID->setGeometry(left, top, 120, 22);
    ui->m_lineEditVideoChnSipID->setGeometry(left + 140, top, 200, 22);
    ui->m_lblTextInfo->setGeometry(20, h - 86, 250, 22);
}

void GB28181EditVideoChnDlg::onbtnOkClicked()
{
    const QString id = ui->m_lineEditVideoChnSipID->text();
    // The edit already stops longer input, so this catches an ID that is too short or empty.
    if (id.size() != kSipIdLength) {
        ui->m_lblTextInfo->setText(tr("Please enter a valid:Video channel SIP ID"));
        return;
    }
    // 2: the row went away meanwhile; nothing is stored and the dialog closes.
    if (m_pPage->setChannelSipID(m_nRow, m_nChannel, id) == QSysCnfGB28181Setting::SipIdTaken) {
        // Returning without closing keeps the typed text, so the user can correct it.
        ui->m_lblTextInfo->setText(tr("Please enter a valid:Video channel SIP ID"));
        return;
    }
    ui->m_lblTextInfo->clear();
    // The page has been given the ID by now, so ending with reject() loses nothing.
    reject();
}

void GB28181EditVideoChnDlg::onbtnCloseclicked()
{
    // Cleared so that an old error does not show at the next opening.
    ui->m_lblTextInfo->clear();
    reject();
}

void GB28181EditVideoChnDlg::onbtnCancleClicked()
{
    onbtnCloseclicked();
}
