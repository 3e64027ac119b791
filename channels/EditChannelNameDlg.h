#ifndef EDITCHANNELNAMEDLG_H
#define EDITCHANNELNAMEDLG_H

#include "common/DropShadowWidget.h"

// A dialog of the channel window, made once by the window and kept for its
// life. Its form and what it sends come with its own part of the window.
class EditChannelNameDlg : public DropShadowWidget {
    Q_OBJECT
public:
    explicit EditChannelNameDlg(QWidget* owner);
};

#endif // EDITCHANNELNAMEDLG_H
