#include "channels/ChannelEditDevDlg.h"

ChannelEditDevDlg::ChannelEditDevDlg(QWidget* owner) : DropShadowWidget(owner)
{
    hide();
}
