#ifndef MAINVIEWPTZWIDGET_H
#define MAINVIEWPTZWIDGET_H

#include <QWidget>

struct DeviceRecord;
struct STATUS_EVENT_INFO;
class MainviewDeviceList;

namespace Ui {
class MainviewPTZWidget;
}

// The PTZ panel beneath the device tree; its controls, commands and
// preset lists come with the PTZ side.
class MainviewPTZWidget : public QWidget {
    Q_OBJECT
public:
    explicit MainviewPTZWidget(MainviewDeviceList* parent);
    ~MainviewPTZWidget() override;

    // Status 21: the answer to a PTZ query. The payload stays the caller's.
    void onPtzReply(DeviceRecord* nvr, STATUS_EVENT_INFO* info);

private:
    Ui::MainviewPTZWidget* ui;
};

#endif // MAINVIEWPTZWIDGET_H
