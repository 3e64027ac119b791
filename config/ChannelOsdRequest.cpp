/*
 * Joins a channel's on-screen display request to the state of the screen that asks for it. run
 * lets ChannelOsdXml check the channel and send, and touches the borrowed widgets only through its
 * callback or after a refusal.
 */
#include "config/ChannelOsdRequest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

void setEnabled(const QVector<QWidget*>& controls, bool on)
{
    for (QWidget* w : controls)
        w->setEnabled(on);
}

} // namespace

int ChannelOsdRequest::run(const DeviceRecord* nvr, int channelIndex, bool copying, const Widgets& widgets)
{
    // requestChannel reports Allowed for a null recorder too, so that case leaves here with the
    // widgets untouched.
    if (!nvr)
        return -1;
    ChannelOsdXml::Refusal why = ChannelOsdXml::Allowed;
    const int result = ChannelOsdXml::requestChannel(nvr, channelIndex, &why, [&widgets] {
        widgets.info->clear();
        setEnabled(widgets.controls, true);
    });
    if (why == ChannelOsdXml::Allowed)
        return result;
    if (!copying) {
        for (QComboBox* c : widgets.entries)
            c->setCurrentIndex(0);
        widgets.title->clear();
        widgets.info->setText(refusalText(why));
        setEnabled(widgets.controls, false);
    }
    return -1;
}

QString ChannelOsdRequest::refusalText(ChannelOsdXml::Refusal why)
{
    switch (why) {
    case ChannelOsdXml::NotOnline:
        return tr("The device is not online");
    case ChannelOsdXml::OnvifAccess:
        return tr("Onvif protocol access devices do not support channel setting functions");
    case ChannelOsdXml::RtspAccess:
        return tr("Rtsp protocol access devices do not support channel setting functions");
    default:
        return QString();
    }
}
