#include "channels/AddChannelDevDlg.h"

AddChannelDevDlg::AddChannelDevDlg(QWidget* owner) : DropShadowWidget(owner)
{
    hide();
}
