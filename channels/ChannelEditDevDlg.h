#ifndef CHANNELEDITDEVDLG_H
#define CHANNELEDITDEVDLG_H

#include "common/DropShadowWidget.h"

// A dialog of the channel window, made once by the window and kept for its
// life. Its form and what it sends come with its own part of the window.
class ChannelEditDevDlg : public DropShadowWidget {
    Q_OBJECT
public:
    explicit ChannelEditDevDlg(QWidget* owner);
};

#endif // CHANNELEDITDEVDLG_H
