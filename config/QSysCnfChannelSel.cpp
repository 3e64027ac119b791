/*
 * Runs a dialog of up to 64 channel check boxes and turns the user's clicks into calls on the
 * owner that keeps the channel records. The owner calls initChannels, setMode and setTitle before
 * showing it; the channel count and mode set there steer every later handler. Ticking a box
 * requests that channel's settings, OK marks the ticked channels, and Cancel resets the shown
 * ones. Handlers hang on clicked(), which setChecked does not emit, so the code can change boxes
 * without causing requests. Box numbers start at 1, while the channel indexes given to the owner
 * start at 0.
 */
#include "config/QSysCnfChannelSel.h"

#include "common/UiHelpers.h"
#include "config/ChannelChooserOwner.h"
#include "device/DeviceRequests.h"

#include "ui_QSysCnfChannelSel.h"

#include <QCheckBox>
#include <QLabel>

#include <algorithm>

namespace {
// Passed to DeviceRequests::pause after OK has marked the channels and closed the dialog.
constexpr int kOkPauseMs = 150;
}

// The owner is both the Qt parent and the target of the record calls. It is kept as a plain
// QWidget and cast only on use, because the dialog may be built inside the owner's constructor,
// when the object is not yet its full type.
QSysCnfChannelSel::QSysCnfChannelSel(QWidget* owner)
    : DropShadowWidget(owner), ui(new Ui::QSysCnfChannelSel), m_pOwner(owner)
{
    ui->setupUi(this);
    setButtonImages(ui->m_btnClose, QStringLiteral("mw_close.png"), QStringLiteral("mw_closeA.png"),
                    QStringLiteral("mw_closeA.png"));
    for (int n = 1; n <= kBoxes; ++n) {
        // The boxes are found by object name, so setupUi must have run and the form's names must
        // keep their numbers. Box 12, for example, lands at index 11. Slots 64 to 127 of both
        // arrays stay null.
        m_chkBoxes[n - 1] = findChild<QCheckBox*>(QStringLiteral("m_chkBoxChannl_%1").arg(n));
        m_labels[n - 1] = findChild<QLabel*>(QStringLiteral("m_labelChannel_%1").arg(n));
        // The leading 1 is the code that Qt's SLOT() macro puts before a signature. For n = 7 the
        // text is "1onChannlChkBox7Clicked()", so renaming one of these slots breaks its
        // connection at run time and not at compile time.
        const QByteArray slot = "1onChannlChkBox" + QByteArray::number(n) + "Clicked()";
        connect(m_chkBoxes[n - 1], SIGNAL(clicked()), this, slot.constData());
    }
    connect(ui->m_btnClose, SIGNAL(clicked()), this, SLOT(onbtnCloseclicked()));
    connect(ui->m_OKBtn, SIGNAL(clicked()), this, SLOT(onbtnOkClicked()));
    connect(ui->m_CancelBtn, SIGNAL(clicked()), this, SLOT(onbtnCancleClicked()));
    connect(ui->m_chkBoxChannl_All, SIGNAL(clicked()), this, SLOT(onChannlAllChkBoxClicked()));
    // A copy of the label's own palette is changed, so its other colours stay as they were.
    QPalette white = ui->m_lblTextTitle->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    ui->m_lblTextTitle->setPalette(white);
    ui->m_lblTextTitle->setAlignment(Qt::AlignCenter);
    hide();
}

QSysCnfChannelSel::~QSysCnfChannelSel()
{
    // Frees only the Ui struct with its pointers; the widgets are children of the dialog and Qt
    // deletes them.
    delete ui;
}

// Gives null when the parent does not derive from ChannelChooserOwner. Each caller tests for that,
// and the dialog then only ticks and closes.
ChannelChooserOwner* QSysCnfChannelSel::recordOwner() const
{
    return dynamic_cast<ChannelChooserOwner*>(m_pOwner);
}

QCheckBox* QSysCnfChannelSel::channelBox(int n) const
{
    // n counts from 1, so 0 and 65 both give null.
    return n >= 1 && n <= kBoxes ? m_chkBoxes[n - 1] : nullptr;
}

QCheckBox* QSysCnfChannelSel::allBox() const
{
    return ui->m_chkBoxChannl_All;
}

void QSysCnfChannelSel::initChannels(int channelCount, int currentIndex)
{
    // Only 64 boxes: every loop below runs over the shown ones.
    m_nChannelCount = std::clamp(channelCount, 0, int(kBoxes));
    // Kept as given, without clamping, so it may be -1 or lie past the shown channels; Cancel
    // tests the range before it uses it.
    m_nCurrentIndex = currentIndex;
    // Runs over all slots, not just the shown ones, so boxes left over from a showing with more
    // channels are hidden and cleared. The null upper slots are skipped.
    for (int i = 0; i < kSlots; ++i) {
        if (!m_chkBoxes[i] || !m_labels[i])
            continue;
        // With 16 channels, indexes 0 to 15 are shown and 16 to 63 hidden.
        const bool shown = i < m_nChannelCount;
        m_chkBoxes[i]->setVisible(shown);
        m_labels[i]->setVisible(shown);
        // Ticks the current channel alone and drops the ticks of the last showing; an index of -1
        // leaves every box clear. The owner gets no request for this tick.
        m_chkBoxes[i]->setChecked(i == currentIndex);
    }
    ui->m_chkBoxChannl_All->setChecked(false);
}

void QSysCnfChannelSel::setMode(int mode)
{
    // Only modes 1 to 5 pass modeReachesOwner. With any other, such as the initial 0, clicks
    // change the boxes but the owner is never called.
    m_nMode = mode;
}

void QSysCnfChannelSel::setTitle(const QString& text)
{
    ui->m_lblTextTitle->setText(text);
}

// One slot per box, because clicked() is connected without an argument that would name the sender.
// Each passes its box number, counted from 1, and the state after the click, since Qt toggles the
// box before it emits the signal. A new box needs its own slot here, its declaration and a higher
// kBoxes.
void QSysCnfChannelSel::onChannlChkBox1Clicked() { channelCheckClickedProc(1, m_chkBoxes[0]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox2Clicked() { channelCheckClickedProc(2, m_chkBoxes[1]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox3Clicked() { channelCheckClickedProc(3, m_chkBoxes[2]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox4Clicked() { channelCheckClickedProc(4, m_chkBoxes[3]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox5Clicked() { channelCheckClickedProc(5, m_chkBoxes[4]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox6Clicked() { channelCheckClickedProc(6, m_chkBoxes[5]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox7Clicked() { channelCheckClickedProc(7, m_chkBoxes[6]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox8Clicked() { channelCheckClickedProc(8, m_chkBoxes[7]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox9Clicked() { channelCheckClickedProc(9, m_chkBoxes[8]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox10Clicked() { channelCheckClickedProc(10, m_chkBoxes[9]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox11Clicked() { channelCheckClickedProc(11, m_chkBoxes[10]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox12Clicked() { channelCheckClickedProc(12, m_chkBoxes[11]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox13Clicked() { channelCheckClickedProc(13, m_chkBoxes[12]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox14Clicked() { channelCheckClickedProc(14, m_chkBoxes[13]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox15Clicked() { channelCheckClickedProc(15, m_chkBoxes[14]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox16Clicked() { channelCheckClickedProc(16, m_chkBoxes[15]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox17Clicked() { channelCheckClickedProc(17, m_chkBoxes[16]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox18Clicked() { channelCheckClickedProc(18, m_chkBoxes[17]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox19Clicked() { channelCheckClickedProc(19, m_chkBoxes[18]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox20Clicked() { channelCheckClickedProc(20, m_chkBoxes[19]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox21Clicked() { channelCheckClickedProc(21, m_chkBoxes[20]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox22Clicked() { channelCheckClickedProc(22, m_chkBoxes[21]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox23Clicked() { channelCheckClickedProc(23, m_chkBoxes[22]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox24Clicked() { channelCheckClickedProc(24, m_chkBoxes[23]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox25Clicked() { channelCheckClickedProc(25, m_chkBoxes[24]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox26Clicked() { channelCheckClickedProc(26, m_chkBoxes[25]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox27Clicked() { channelCheckClickedProc(27, m_chkBoxes[26]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox28Clicked() { channelCheckClickedProc(28, m_chkBoxes[27]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox29Clicked() { channelCheckClickedProc(29, m_chkBoxes[28]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox30Clicked() { channelCheckClickedProc(30, m_chkBoxes[29]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox31Clicked() { channelCheckClickedProc(31, m_chkBoxes[30]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox32Clicked() { channelCheckClickedProc(32, m_chkBoxes[31]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox33Clicked() { channelCheckClickedProc(33, m_chkBoxes[32]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox34Clicked() { channelCheckClickedProc(34, m_chkBoxes[33]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox35Clicked() { channelCheckClickedProc(35, m_chkBoxes[34]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox36Clicked() { channelCheckClickedProc(36, m_chkBoxes[35]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox37Clicked() { channelCheckClickedProc(37, m_chkBoxes[36]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox38Clicked() { channelCheckClickedProc(38, m_chkBoxes[37]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox39Clicked() { channelCheckClickedProc(39, m_chkBoxes[38]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox40Clicked() { channelCheckClickedProc(40, m_chkBoxes[39]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox41Clicked() { channelCheckClickedProc(41, m_chkBoxes[40]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox42Clicked() { channelCheckClickedProc(42, m_chkBoxes[41]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox43Clicked() { channelCheckClickedProc(43, m_chkBoxes[42]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox44Clicked() { channelCheckClickedProc(44, m_chkBoxes[43]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox45Clicked() { channelCheckClickedProc(45, m_chkBoxes[44]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox46Clicked() { channelCheckClickedProc(46, m_chkBoxes[45]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox47Clicked() { channelCheckClickedProc(47, m_chkBoxes[46]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox48Clicked() { channelCheckClickedProc(48, m_chkBoxes[47]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox49Clicked() { channelCheckClickedProc(49, m_chkBoxes[48]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox50Clicked() { channelCheckClickedProc(50, m_chkBoxes[49]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox51Clicked() { channelCheckClickedProc(51, m_chkBoxes[50]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox52Clicked() { channelCheckClickedProc(52, m_chkBoxes[51]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox53Clicked() { channelCheckClickedProc(53, m_chkBoxes[52]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox54Clicked() { channelCheckClickedProc(54, m_chkBoxes[53]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox55Clicked() { channelCheckClickedProc(55, m_chkBoxes[54]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox56Clicked() { channelCheckClickedProc(56, m_chkBoxes[55]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox57Clicked() { channelCheckClickedProc(57, m_chkBoxes[56]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox58Clicked() { channelCheckClickedProc(58, m_chkBoxes[57]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox59Clicked() { channelCheckClickedProc(59, m_chkBoxes[58]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox60Clicked() { channelCheckClickedProc(60, m_chkBoxes[59]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox61Clicked() { channelCheckClickedProc(61, m_chkBoxes[60]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox62Clicked() { channelCheckClickedProc(62, m_chkBoxes[61]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox63Clicked() { channelCheckClickedProc(63, m_chkBoxes[62]->checkState()); }
void QSysCnfChannelSel::onChannlChkBox64Clicked() { channelCheckClickedProc(64, m_chkBoxes[63]->checkState()); }

void QSysCnfChannelSel::channelCheckClickedProc(int nChannelNum, Qt::CheckState curstate)
{
    ChannelChooserOwner* owner = recordOwner();
    // Only a tick asks for settings. Clearing a box sends nothing and does not undo the request
    // its tick made. Box 12 is requested as channel 11.
    if (owner && modeReachesOwner() && curstate == Qt::Checked)
        owner->chooserRequest(m_nMode, nChannelNum - 1);
    // Counted afresh after each click and over the shown boxes only, as a hidden box must not
    // influence the "All" box.
    int checked = 0;
    for (int i = 0; i < m_nChannelCount; ++i)
        checked += m_chkBoxes[i]->isChecked() ? 1 : 0;
    // With 16 channels, 16 ticks set "All" and 15 clear it. The test for more than zero matters
    // because 0 of 0 would otherwise count as all. Since setChecked emits no clicked(),
    // onChannlAllChkBoxClicked does not run; if it did, clearing one box would clear the rest.
    ui->m_chkBoxChannl_All->setChecked(m_nChannelCount > 0 && checked == m_nChannelCount);
}

void QSysCnfChannelSel::onChannlAllChkBoxClicked()
{
    const bool all = ui->m_chkBoxChannl_All->isChecked();
    ChannelChooserOwner* owner = recordOwner();
    // A single request with 255 stands for every channel; channel indexes end at 63, so the two
    // cannot be confused. Clearing "All" only clears the boxes and asks the owner for nothing.
    if (all && owner && modeReachesOwner())
        owner->chooserRequest(m_nMode, kAllChannels);
    // setChecked is no click: no box asks for its own channel.
    for (int i = 0; i < m_nChannelCount; ++i)
        m_chkBoxes[i]->setChecked(all);
}

void QSysCnfChannelSel::onbtnOkClicked()
{
    ChannelChooserOwner* owner = recordOwner();
    // Marks are made from the boxes as they stand now, whatever was ticked and cleared before.
    // Unticked channels get no call at all, so a mark already in such a record is not removed
    // here.
    if (owner && modeReachesOwner())
        for (int i = 0; i < m_nChannelCount; ++i)
            if (m_chkBoxes[i]->isChecked())
                owner->chooserMark(m_nMode, i);
    // The marks are complete before the dialog closes, and the pause comes last so that the dialog
    // is already closed when it starts.
    close();
    DeviceRequests::pause(kOkPauseMs);
}

void QSysCnfChannelSel::onbtnCancleClicked()
{
    ChannelChooserOwner* owner = recordOwner();
    if (owner && modeReachesOwner()) {
        // Resets every shown channel and not only the ticked ones, because a box that was ticked
        // and then cleared has had its settings requested too. The new request for the current
        // channel has to follow this loop, which resets that channel as well.
        for (int i = 0; i < m_nChannelCount; ++i)
            owner->chooserReset(i);
        // The shown channel's record is empty now; its owner must not save
        // zeros, so it asks the recorder for that channel again.
        if (m_nCurrentIndex >= 0 && m_nCurrentIndex < m_nChannelCount)
            owner->chooserRequest(m_nMode, m_nCurrentIndex);
    }
    reject();
}

void QSysCnfChannelSel::onbtnCloseclicked()
{
    // Unlike Cancel, this neither resets records nor repeats a request, and unlike OK it marks
    // nothing.
    reject();
    close();
}
