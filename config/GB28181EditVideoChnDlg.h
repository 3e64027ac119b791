#ifndef GB28181EDITVIDEOCHNDLG_H
#define GB28181EDITVIDEOCHNDLG_H

#include "common/DropShadowWidget.h"

class QSysCnfGB28181Setting;
struct SipChannelEntry;

namespace Ui {
class GB28181EditVideoChnDlg;
}

// Edits one channel's SIP device ID for the GB28181 page, which opens it
// from a row's Edit button and keeps the ID it hands back; the page's Apply
// writes it to the recorder.
class GB28181EditVideoChnDlg : public DropShadowWidget {
    Q_OBJECT
public:
    explicit GB28181EditVideoChnDlg(QSysCnfGB28181Setting* page);
    ~GB28181EditVideoChnDlg() override;

    // Prepares the dialog for one channel; a null entry changes nothing.
    void setChannelInfo(const SipChannelEntry* entry, int row, int channel);
    void initLayout();

    int row() const { return m_nRow; }
    int channel() const { return m_nChannel; }

public slots:
    void onbtnOkClicked();
    void onbtnCloseclicked();
    void onbtnCancleClicked();

private:
    Ui::GB28181EditVideoChnDlg* ui;
    QSysCnfGB28181Setting* m_pPage;
    int m_nRow = 0;
    int m_nChannel = 0;
};

#endif // GB28181EDITVIDEOCHNDLG_H
