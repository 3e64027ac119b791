#ifndef CHANNELOSDREQUEST_H
#define CHANNELOSDREQUEST_H

#include "config/ChannelOsdXml.h"

#include <QCoreApplication>
#include <QVector>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
struct DeviceRecord;

// The step both OSD screens take to show a channel: the channel check, the
// screen's widgets, then the request. An allowed channel clears the
// information line and enables the controls before the request goes out.
// A refused one, unless a copy is being prepared (a ticked channel is only
// left out of it), empties the fields, says why in the information line
// and disables the controls.
class ChannelOsdRequest {
    Q_DECLARE_TR_FUNCTIONS(ChannelOsdRequest)
public:
    // The screen's widgets; the step borrows them for the call.
    struct Widgets {
        QLabel* info;
        QVector<QWidget*> controls;  // enabled when allowed, disabled when refused
        QVector<QComboBox*> entries; // back to their first entry when refused
        QLineEdit* title;            // emptied when refused
    };

    // -1 when nothing was sent (no recorder, refused), else the writer's result.
    static int run(const DeviceRecord* nvr, int channelIndex, bool copying, const Widgets& widgets);

private:
    static QString refusalText(ChannelOsdXml::Refusal why);
};

#endif // CHANNELOSDREQUEST_H
