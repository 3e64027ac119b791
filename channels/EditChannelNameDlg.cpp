#include "channels/EditChannelNameDlg.h"

EditChannelNameDlg::EditChannelNameDlg(QWidget* owner) : DropShadowWidget(owner)
{
    hide();
}
