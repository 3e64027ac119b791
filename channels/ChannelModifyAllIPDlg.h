#ifndef CHANNELMODIFYALLIPDLG_H
#define CHANNELMODIFYALLIPDLG_H

#include "common/DropShadowWidget.h"

struct DeviceRecord;
class MainChannelManageWidget;

namespace Ui {
class ChannelModifyAllIPDlg;
}

// Gives every checked searched camera an address of its own, counting up
// from a start address, with one netmask and gateway, through the window's
// batch change (3810).
class ChannelModifyAllIPDlg : public DropShadowWidget {
    Q_OBJECT
public:
    explicit ChannelModifyAllIPDlg(QWidget* owner);
    ~ChannelModifyAllIPDlg() override;

    // The recorder's prefix followed by "11", its netmask and gateway;
    // nothing for a null pointer.
    void setDevice(DeviceRecord* recorder);

public slots:
    void onbtnOkClicked();
    void onbtnCancleClicked();
    void onbtnCloseclicked();

private:
    // The first check that fails, in the dialog's order, or an empty text.
    QString refusal() const;

    Ui::ChannelModifyAllIPDlg* ui;
    MainChannelManageWidget* m_owner;
};

#endif // CHANNELMODIFYALLIPDLG_H
