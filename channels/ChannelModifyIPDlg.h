#ifndef CHANNELMODIFYIPDLG_H
#define CHANNELMODIFYIPDLG_H

#include "common/DropShadowWidget.h"

// A dialog of the channel window, made once by the window and kept for its
// life. Its form and what it sends come with its own part of the window.
class ChannelModifyIPDlg : public DropShadowWidget {
    Q_OBJECT
public:
    explicit ChannelModifyIPDlg(QWidget* owner);
};

#endif // CHANNELMODIFYIPDLG_H
