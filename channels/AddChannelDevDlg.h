#ifndef ADDCHANNELDEVDLG_H
#define ADDCHANNELDEVDLG_H

#include "common/DropShadowWidget.h"

class MainChannelManageWidget;

namespace Ui {
class AddChannelDevDlg;
}

// Puts a camera typed by hand into a free channel of the recorder (an add
// request for the row the window gives). Made once by the channel window
// and shown again and again; what was typed stays until a sent OK, Cancel
// or Close.
class AddChannelDevDlg : public DropShadowWidget {
    Q_OBJECT
public:
    explicit AddChannelDevDlg(QWidget* owner);
    ~AddChannelDevDlg() override;

    // The 0-based row of the channel table that the next add fills.
    void setRow(int row) { m_row = row; }
    int row() const { return m_row; }
    void resetFields();

public slots:
    void ProtocolCmbBoxValueChanged();
    void onbtnOkClicked();
    void onbtnCancleClicked();
    void onbtnCloseclicked();

private:
    Ui::AddChannelDevDlg* ui;
    MainChannelManageWidget* m_owner;
    int m_row = 0;
};

#endif // ADDCHANNELDEVDLG_H
