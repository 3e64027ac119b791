#ifndef ADDCHANNELDEVDLG_H
#define ADDCHANNELDEVDLG_H

#include "common/DropShadowWidget.h"

// A dialog of the channel window, made once by the window and kept for its
// life. Its form and what it sends come with its own part of the window.
class AddChannelDevDlg : public DropShadowWidget {
    Q_OBJECT
public:
    explicit AddChannelDevDlg(QWidget* owner);
};

#endif // ADDCHANNELDEVDLG_H
