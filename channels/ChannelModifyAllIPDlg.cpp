#include "channels/ChannelModifyAllIPDlg.h"

ChannelModifyAllIPDlg::ChannelModifyAllIPDlg(QWidget* owner) : DropShadowWidget(owner)
{
    hide();
}
