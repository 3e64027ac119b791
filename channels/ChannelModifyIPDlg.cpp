#include "channels/ChannelModifyIPDlg.h"

ChannelModifyIPDlg::ChannelModifyIPDlg(QWidget* owner) : DropShadowWidget(owner)
{
    hide();
}
