#ifndef QSYSCNFCHANNELSEL_H
#define QSYSCNFCHANNELSEL_H

#include "common/DropShadowWidget.h"

class ChannelChooserOwner;
class QCheckBox;
class QLabel;

namespace Ui {
class QSysCnfChannelSel;
}

// Lets the user tick the channels that a screen's next save copies its
// settings to. Its owner (the parent given to the constructor, which
// derives from ChannelChooserOwner) keeps the per-channel records; a tick
// makes the owner fetch that channel's settings, OK sets the mode's copy
// flag in the ticked channels' records, Cancel zero-fills the records.
// Modes: 1 and 2 the Preview page (title, all OSD), 3 and 4 the Stream page
// (encoding, locked setting), 5 the channel name dialog (title).
class QSysCnfChannelSel : public DropShadowWidget {
    Q_OBJECT
public:
    static constexpr int kBoxes = 64;
    static constexpr int kSlots = 128;
    static constexpr int kAllChannels = 255;

    explicit QSysCnfChannelSel(QWidget* owner);
    ~QSysCnfChannelSel() override;

    // Before each showing, in this order.
    void initChannels(int channelCount, int currentIndex);
    void setMode(int mode);
    void setTitle(const QString& text);

    int channelCount() const { return m_nChannelCount; }
    int mode() const { return m_nMode; }
    // Box n (1 to 64) and the "All" box, for the owners' tests.
    QCheckBox* channelBox(int n) const;
    QCheckBox* allBox() const;

public slots:
    void onChannlChkBox1Clicked();
    void onChannlChkBox2Clicked();
    void onChannlChkBox3Clicked();
    void onChannlChkBox4Clicked();
    void onChannlChkBox5Clicked();
    void onChannlChkBox6Clicked();
    void onChannlChkBox7Clicked();
    void onChannlChkBox8Clicked();
    void onChannlChkBox9Clicked();
    void onChannlChkBox10Clicked();
    void onChannlChkBox11Clicked();
    void onChannlChkBox12Clicked();
    void onChannlChkBox13Clicked();
    void onChannlChkBox14Clicked();
    void onChannlChkBox15Clicked();
    void onChannlChkBox16Clicked();
    void onChannlChkBox17Clicked();
    void onChannlChkBox18Clicked();
    void onChannlChkBox19Clicked();
    void onChannlChkBox20Clicked();
    void onChannlChkBox21Clicked();
    void onChannlChkBox22Clicked();
    void onChannlChkBox23Clicked();
    void onChannlChkBox24Clicked();
    void onChannlChkBox25Clicked();
    void onChannlChkBox26Clicked();
    void onChannlChkBox27Clicked();
    void onChannlChkBox28Clicked();
    void onChannlChkBox29Clicked();
    void onChannlChkBox30Clicked();
    void onChannlChkBox31Clicked();
    void onChannlChkBox32Clicked();
    void onChannlChkBox33Clicked();
    void onChannlChkBox34Clicked();
    void onChannlChkBox35Clicked();
    void onChannlChkBox36Clicked();
    void onChannlChkBox37Clicked();
    void onChannlChkBox38Clicked();
    void onChannlChkBox39Clicked();
    void onChannlChkBox40Clicked();
    void onChannlChkBox41Clicked();
    void onChannlChkBox42Clicked();
    void onChannlChkBox43Clicked();
    void onChannlChkBox44Clicked();
    void onChannlChkBox45Clicked();
    void onChannlChkBox46Clicked();
    void onChannlChkBox47Clicked();
    void onChannlChkBox48Clicked();
    void onChannlChkBox49Clicked();
    void onChannlChkBox50Clicked();
    void onChannlChkBox51Clicked();
    void onChannlChkBox52Clicked();
    void onChannlChkBox53Clicked();
    void onChannlChkBox54Clicked();
    void onChannlChkBox55Clicked();
    void onChannlChkBox56Clicked();
    void onChannlChkBox57Clicked();
    void onChannlChkBox58Clicked();
    void onChannlChkBox59Clicked();
    void onChannlChkBox60Clicked();
    void onChannlChkBox61Clicked();
    void onChannlChkBox62Clicked();
    void onChannlChkBox63Clicked();
    void onChannlChkBox64Clicked();
    void channelCheckClickedProc(int nChannelNum, Qt::CheckState curstate);
    void onChannlAllChkBoxClicked();
    void onbtnOkClicked();
    void onbtnCancleClicked();
    void onbtnCloseclicked();

private:
    ChannelChooserOwner* recordOwner() const;
    bool modeReachesOwner() const { return m_nMode >= 1 && m_nMode <= 5; }

    Ui::QSysCnfChannelSel* ui;
    QCheckBox* m_chkBoxes[kSlots] = {};
    QLabel* m_labels[kSlots] = {};
    QWidget* m_pOwner;
    int m_nChannelCount = 0;
    int m_nCurrentIndex = -1;
    int m_nMode = 0;
};

#endif // QSYSCNFCHANNELSEL_H
