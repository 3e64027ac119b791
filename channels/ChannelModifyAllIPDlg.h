#ifndef CHANNELMODIFYALLIPDLG_H
#define CHANNELMODIFYALLIPDLG_H

#include "common/DropShadowWidget.h"

// A dialog of the channel window, made once by the window and kept for its
// life. Its form and what it sends come with its own part of the window.
class ChannelModifyAllIPDlg : public DropShadowWidget {
    Q_OBJECT
public:
    explicit ChannelModifyAllIPDlg(QWidget* owner);
};

#endif // CHANNELMODIFYALLIPDLG_H
