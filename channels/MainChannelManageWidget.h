#ifndef MAINCHANNELMANAGEWIDGET_H
#define MAINCHANNELMANAGEWIDGET_H

#include "common/DropShadowWidget.h"

struct DeviceRecord;
class MainviewVideoWidget;

namespace Ui {
class MainChannelManageWidget;
}

// The "Video Management" window, made hidden by the live grid and kept for
// the grid's life. The window's tables, search and channel actions come
// with the channel management page; this holds what the control and the
// grid reach of it.
class MainChannelManageWidget : public DropShadowWidget {
    Q_OBJECT
public:
    explicit MainChannelManageWidget(QWidget* parent);
    ~MainChannelManageWidget() override;

    int setDevice(DeviceRecord* nvr);
    DeviceRecord* device() const { return m_nvr; }
    void initView();

    void onSearchReply(int loginHandle, const char* xml);
    void onChannelListReply(int loginHandle, const char* xml);
    void onModifyIPReply(int loginHandle, const char* xml);
    void onBatchModifyIPReply(int loginHandle, const char* xml);
    void onChannelOsdReply(int loginHandle, const char* xml);

public slots:
    void onSearchDevBtnClicked();
    void onbtnCloseclicked();

protected:
    // Escape closes the window the same way as its close button, so that
    // the grid's window flag and the tab never stay set.
    void keyPressEvent(QKeyEvent* event) override;

private:
    Ui::MainChannelManageWidget* ui;
    MainviewVideoWidget* m_tileGrid;
    DeviceRecord* m_nvr = nullptr;
};

#endif // MAINCHANNELMANAGEWIDGET_H
